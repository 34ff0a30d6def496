/*
 * Turns PNG or JPEG bytes into RGBA rows through libpng and libjpeg. checkPicture reads the size,
 * applies the pixel cap and runs the byte walk; its PictureKind then sizes the buffer in
 * decodePicture, which picks decodePng or decodeJpeg. Each keeps its callbacks' state in a run
 * struct owned by decodePicture, so the message outlives the jump. Both helpers answer in three
 * ways: an empty string for success, a text for a known refusal, nullptr when the library's
 * message is in the run.
 */
#include "engine/storage/picture_decoder.h"

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/storage/assets.h"
#include "engine/storage/picture_check.h"

// Both libraries report a fault by a jump out of their own code; each jump
// lands in a function below whose locals are plain values, so nothing with a
// destructor is skipped. The pixels are sized before a decode starts.

namespace engine {

DecodeCancel cancelAfter(double seconds) {
  // The deadline is fixed here, so the time runs from this call and not from the first question.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  return [end] { return std::chrono::steady_clock::now() > end; };
}

namespace {

constexpr const char* kTooLong = "took too long to decode";
// A decoder's working memory (a progressive JPEG keeps every coefficient).
constexpr long kDecoderMemory = 256L << 20;

// Row `y` from the top, in pixels whose row 0 is the bottom.
unsigned char* rowFromTop(std::vector<Color32>& px, const PictureKind& k, int y) {
  // With a height of 3 and a width of 4, y = 0 starts at pixel 8 and y = 2 at pixel 0.
  return reinterpret_cast<unsigned char*>(&px[static_cast<std::size_t>(k.height - 1 - y) * k.width]);
}

struct PngRun {
  std::string_view bytes;
  std::size_t at = 0;
  char message[200] = {};
  std::jmp_buf jump;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* run = static_cast<PngRun*>(png_get_io_ptr(png));
  // png_error does not return: it ends in pngFail, which jumps back to decodePng before the copy.
  if (n > run->bytes.size() - run->at) png_error(png, "the data ends early");
  std::memcpy(out, run->bytes.data() + run->at, n);
  run->at += n;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
  auto* run = static_cast<PngRun*>(png_get_error_ptr(png));
  std::snprintf(run->message, sizeof run->message, "%s", message);
  std::longjmp(run->jump, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

// RGBA8 whatever the file's colour type, depth and interlacing.
int pngToRgba(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Seven passes for an interlaced file, one otherwise. Each pass adds to the rows already in the
  // buffer, so they must not be cleared in between.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return passes;
}

// "" when done, kTooLong when cancelled, else the library's message in run.
const char* decodePng(PngRun& run, const PictureKind& k, std::vector<Color32>& px, const DecodeCancel& cancel) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, pngFail, pngQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "cannot be decoded: out of memory";
  }
  const char* result = "";
  // A libpng fault in the branch below comes back here with a nonzero value. png and info were set
  // before this point and do not change in that branch, so they still hold for the destroy call.
  if (setjmp(run.jump)) {
    result = nullptr;
  } else {
    png_set_read_fn(png, &run, pngRead);
    png_set_user_limits(png, 16384, 16384);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    // The buffer was sized from k, so a larger picture or a longer row would write outside it.
    if (static_cast<int>(png_get_image_width(png, info)) != k.width ||
        static_cast<int>(png_get_image_height(png, info)) != k.height)
      png_error(png, "its data does not match its header");
    const int passes = pngToRgba(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(k.width) * 4) png_error(png, "an unexpected row size");
    for (int pass = 0; pass < passes && *result == '\0'; ++pass)
      for (int y = 0; y < k.height; ++y) {
        if (cancel && cancel()) {
          result = kTooLong;
          break;
        }
        png_read_row(png, rowFromTop(px, k, y), nullptr);
      }
    if (*result == '\0') png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

struct JpegRun {
  // Must stay first: the library holds a pointer to this member, and runOf casts it back to the
  // whole JpegRun.
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  const DecodeCancel* cancel = nullptr;
  bool late = false;
  char message[JMSG_LENGTH_MAX] = {};
  std::jmp_buf jump;
};

JpegRun& runOf(j_common_ptr c) { return *reinterpret_cast<JpegRun*>(c->err); }

[[noreturn]] void jpegFail(j_common_ptr c) {
  (*c->err->format_message)(c, runOf(c).message);
  std::longjmp(runOf(c).jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// Called between rows and scans while the library reads the file.
void jpegProgress(j_common_ptr c) {
  JpegRun& run = runOf(c);
  if (*run.cancel && (*run.cancel)()) {
    run.late = true;
    std::longjmp(run.jump, 1);
  }
}

const char* decodeJpeg(JpegRun& run, std::string_view bytes, const PictureKind& k, std::vector<Color32>& px) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&run.errors);
  run.errors.error_exit = jpegFail;
  run.errors.emit_message = jpegQuiet;
  const char* result = "";
  if (setjmp(run.jump)) {
    result = run.late ? kTooLong : nullptr;
  } else {
    jpeg_create_decompress(&cinfo);
    // Creating the decompressor clears the struct apart from err, so the memory limit and the
    // progress hook can only be set after it.
    cinfo.mem->max_memory_to_use = kDecoderMemory;
    run.progress.progress_monitor = jpegProgress;
    cinfo.progress = &run.progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (static_cast<int>(cinfo.image_width) != k.width || static_cast<int>(cinfo.image_height) != k.height) {
      result = "does not match its header";
    } else if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
      result = "cannot be decoded: CMYK pictures are not shown";
    } else {
      cinfo.out_color_space = JCS_EXT_RGBA;
      // For a progressive file this reads the scans before the first row comes out; jpegProgress
      // is what can stop it there.
      jpeg_start_decompress(&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rowFromTop(px, k, static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
    }
  }
  // Reached after success, refusal and jump alike; it frees what the library allocated.
  jpeg_destroy_decompress(&cinfo);
  return result;
}

}  // namespace

PictureCheck checkPicture(std::string_view bytes) {
  auto size = imageSize(bytes);
  if (!size) return {std::nullopt, "is not a PNG or JPEG picture"};
  // Past the refusal above the first byte tells the two formats apart: a JPEG starts with 0xFF, a
  // PNG does not.
  const PictureKind kind{bytes[0] != '\xFF', size->first, size->second};
  // The product is taken in 64 bits, as 65535 x 65535 would overflow an int. 4096 x 4096 is
  // exactly the cap and passes.
  if (static_cast<long long>(kind.width) * kind.height > kMaxImagePixels)
    return {std::nullopt, "is too large (" + std::to_string(kind.width) + "x" + std::to_string(kind.height) + ")"};
  if (auto fault = kind.png ? pngFault(bytes) : jpegFault(bytes)) return {std::nullopt, "cannot be decoded: " + *fault};
  return {kind, {}};
}

std::optional<std::string> decodePicture(std::string_view bytes, const PictureKind& kind, std::vector<Color32>& pixels,
                                         const DecodeCancel& cancel) {
  pixels.assign(static_cast<std::size_t>(kind.width) * static_cast<std::size_t>(kind.height), Color32{0, 0, 0, 0});
  const char* result = nullptr;
  std::string message;
  if (kind.png) {
    PngRun run;
    run.bytes = bytes;
    result = decodePng(run, kind, pixels, cancel);
    message = run.message;
  } else {
    JpegRun run;
    run.cancel = &cancel;
    result = decodeJpeg(run, bytes, kind, pixels);
    message = run.message;
  }
  if (result && *result == '\0') return std::nullopt;
  // A decode that stopped midway may have filled some rows; they go back to transparent and the
  // buffer keeps its size.
  pixels.assign(pixels.size(), Color32{0, 0, 0, 0});
  if (result) return std::string(result);
  return "cannot be decoded: " + message;
}

}  // namespace engine
