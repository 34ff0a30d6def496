// Makes the packaged cartoons: draws every frame from the generated sprites,
// renders the soundtrack, and encodes both (VP8 and Vorbis in WebM) into
// <out>/NAME.webm. Usage:
//   playnest_make_cartoons --sprites DIR --out DIR [--stamp FILE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "cartoon_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace fs = std::filesystem;
using namespace tools;

namespace {

// FFmpeg reports failure as a negative code. The throw reaches main, which prints it and exits
// with 1.
void check(int code, const char* what) {
  if (code < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

// Loads each sprite from disk on first use and keeps it for later frames and cartoons. References
// handed out stay valid as the cache grows, because a std::map does not move its entries. A file
// that cannot be loaded throws, which ends the run.
class SpriteFolder {
 public:
  explicit SpriteFolder(fs::path dir) : dir_(std::move(dir)) {}
  const RgbaImage& operator()(const std::string& name) {
    auto [it, added] = cache_.try_emplace(name);
    if (!added) return it->second;
    SDL_Surface* raw = IMG_Load((dir_ / (name + ".png")).string().c_str());
    if (!raw) throw std::runtime_error("no sprite " + name + " in " + dir_.string());
    // Puts the bytes in R, G, B, A order whatever the PNG held, which is the layout
    // drawCartoonFrame reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    RgbaImage& img = it->second;
    img.width = s->w;
    img.height = s->h;
    img.pixels.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    // Copied row by row, since SDL may pad a row so that pitch is more than w * 4.
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&img.pixels[static_cast<std::size_t>(y) * s->w * 4], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                  static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return img;
  }

 private:
  fs::path dir_;
  std::map<std::string, RgbaImage> cache_;
};

// Owns the codec context only; the AVStream belongs to the container and goes with
// avformat_free_context.
struct Stream {
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  ~Stream() { avcodec_free_context(&codec); }
};

// Sends `frame` (nullptr: flush) and writes every packet the encoder gives back.
void encode(AVFormatContext* out, Stream& s, AVFrame* frame) {
  check(avcodec_send_frame(s.codec, frame), "encode");
  AVPacket* pkt = av_packet_alloc();
  // Stops when the encoder wants more input or, after a flush, has nothing left. One frame may
  // yield no packet or several.
  while (avcodec_receive_packet(s.codec, pkt) == 0) {
    // The muxer may pick its own time base when the header is written. With milliseconds, frame 30
    // at 15 a second becomes 2000.
    av_packet_rescale_ts(pkt, s.codec->time_base, s.stream->time_base);
    pkt->stream_index = s.stream->index;
    check(av_interleaved_write_frame(out, pkt), "write");
  }
  av_packet_free(&pkt);
}

void openVideo(AVFormatContext* out, Stream& v) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libvpx");
  if (!codec) throw std::runtime_error("this libavcodec has no VP8 encoder");
  v.stream = avformat_new_stream(out, nullptr);
  v.codec = avcodec_alloc_context3(codec);
  v.codec->width = kCartoonWidth;
  v.codec->height = kCartoonHeight;
  // One tick is one frame, so a frame's pts is simply its index.
  v.codec->time_base = {1, kCartoonFps};
  v.codec->framerate = {kCartoonFps, 1};
  v.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  v.codec->gop_size = kCartoonFps * 2;
  v.codec->bit_rate = 600000;
  v.codec->thread_count = 1;  // the build runs several generators at once
  av_opt_set(v.codec->priv_data, "deadline", "realtime", 0);
  av_opt_set(v.codec->priv_data, "cpu-used", "8", 0);
  av_opt_set_int(v.codec->priv_data, "crf", 8, 0);
  if (out->oformat->flags & AVFMT_GLOBALHEADER) v.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(v.codec, codec, nullptr), "open VP8 encoder");
  // Copied after opening, because opening the encoder can fill in header data the container needs.
  check(avcodec_parameters_from_context(v.stream->codecpar, v.codec), "video parameters");
  v.stream->time_base = v.codec->time_base;
}

void openAudio(AVFormatContext* out, Stream& a) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
  if (!codec) codec = avcodec_find_encoder_by_name("vorbis");
  if (!codec) throw std::runtime_error("this libavcodec has no Vorbis encoder");
  a.stream = avformat_new_stream(out, nullptr);
  a.codec = avcodec_alloc_context3(codec);
  a.codec->sample_rate = kSampleRate;
  av_channel_layout_default(&a.codec->ch_layout, 1);
  a.codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  a.codec->bit_rate = 48000;
  a.codec->time_base = {1, kSampleRate};
  // FFmpeg's own vorbis encoder, the fallback above, counts as experimental and will not open
  // without this.
  a.codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  if (out->oformat->flags & AVFMT_GLOBALHEADER) a.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(a.codec, codec, nullptr), "open Vorbis encoder");
  // writeAudio copies plain floats into the first plane. With one channel, planar and packed float
  // have the same layout, so both pass.
  if (a.codec->sample_fmt != AV_SAMPLE_FMT_FLTP && a.codec->sample_fmt != AV_SAMPLE_FMT_FLT)
    throw std::runtime_error("the Vorbis encoder wants an unexpected sample format");
  check(avcodec_parameters_from_context(a.stream->codecpar, a.codec), "audio parameters");
  a.stream->time_base = a.codec->time_base;
}

void writeVideoFrames(AVFormatContext* out, Stream& v, const CartoonSpec& c, SpriteFolder& sprites, int from,
                      int to) {
  // Made once and shared by the cartoons, as the size and formats are constant.
  static SwsContext* sws = sws_getContext(kCartoonWidth, kCartoonHeight, AV_PIX_FMT_RGBA, kCartoonWidth,
                                          kCartoonHeight, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  AVFrame* f = av_frame_alloc();
  f->format = AV_PIX_FMT_YUV420P;
  f->width = kCartoonWidth;
  f->height = kCartoonHeight;
  check(av_frame_get_buffer(f, 0), "frame buffer");
  for (int i = from; i < to; ++i) {
    // The encoder may still hold the last picture's buffer; in that case this gives `f` a fresh
    // one, so drawing the next picture does not alter it.
    check(av_frame_make_writable(f), "frame");
    const RgbaImage img = drawCartoonFrame(c, i, [&](const std::string& n) -> const RgbaImage& { return sprites(n); });
    const std::uint8_t* src[] = {img.pixels.data()};
    const int stride[] = {img.width * 4};
    sws_scale(sws, src, stride, 0, img.height, f->data, f->linesize);
    f->pts = i;
    encode(out, v, f);
  }
  av_frame_free(&f);
}

// Sends whole chunks until `at` reaches `until`, and may pass it: with 1024 a chunk and `until` at
// 22050 it stops at 22528, where the next call goes on. `until` must not exceed the size of `pcm`.
// Only the end of `pcm` can give a shorter chunk, which encoders with a fixed frame size accept as
// the last one.
void writeAudio(AVFormatContext* out, Stream& a, const Samples& pcm, std::size_t& at, std::size_t until) {
  const int chunk = a.codec->frame_size > 0 ? a.codec->frame_size : 1024;
  AVFrame* f = av_frame_alloc();
  while (at < until) {
    const int n = static_cast<int>(std::min<std::size_t>(chunk, pcm.size() - at));
    f->nb_samples = n;
    f->format = a.codec->sample_fmt;
    f->sample_rate = kSampleRate;
    av_channel_layout_copy(&f->ch_layout, &a.codec->ch_layout);
    check(av_frame_get_buffer(f, 0), "audio buffer");
    std::memcpy(f->data[0], &pcm[at], static_cast<std::size_t>(n) * sizeof(float));
    f->pts = static_cast<std::int64_t>(at);
    encode(out, a, f);
    // Releases the buffer and clears the fields, which is why they are set anew for each chunk.
    av_frame_unref(f);
    at += static_cast<std::size_t>(n);
  }
  av_frame_free(&f);
}

// Writes to a .part file and renames it at the end, so a failed run leaves no half-written cartoon
// under the final name. The format is named outright because that ending would not tell it.
void makeCartoon(const CartoonSpec& c, SpriteFolder& sprites, const fs::path& file) {
  const fs::path partial = file.string() + ".part";
  AVFormatContext* out = nullptr;
  check(avformat_alloc_output_context2(&out, nullptr, "webm", partial.string().c_str()), "container");
  {
    Stream v, a;
    openVideo(out, v);
    openAudio(out, a);
    check(avio_open(&out->pb, partial.string().c_str(), AVIO_FLAG_WRITE), "open output");
    // Both streams must exist by now, as the header describes them.
    check(avformat_write_header(out, nullptr), "header");
    const Samples pcm = cartoonSoundtrack(c);
    std::size_t audioAt = 0;
    // A second at a time, so the muxer interleaves picture and sound closely.
    for (int from = 0; from < frameCount(c); from += kCartoonFps) {
      const int to = std::min(frameCount(c), from + kCartoonFps);
      writeVideoFrames(out, v, c, sprites, from, to);
      writeAudio(out, a, pcm, audioAt, std::min(pcm.size(), static_cast<std::size_t>(to) * kSampleRate / kCartoonFps));
    }
    writeAudio(out, a, pcm, audioAt, pcm.size());
    // The encoders may hold back data, so both are drained before the trailer ends the file.
    encode(out, v, nullptr);
    encode(out, a, nullptr);
    check(av_write_trailer(out), "trailer");
    avio_closep(&out->pb);
  }
  avformat_free_context(out);
  fs::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path spritesDir, outDir, stamp;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--sprites") spritesDir = argv[i + 1];
    else if (key == "--out") outDir = argv[i + 1];
    else if (key == "--stamp") stamp = argv[i + 1];
    else {
      std::fprintf(stderr, "make_cartoons: unknown option %s\n", key.c_str());
      return 2;
    }
  }
  if (spritesDir.empty() || outDir.empty()) {
    std::fprintf(stderr, "usage: playnest_make_cartoons --sprites DIR --out DIR [--stamp FILE]\n");
    return 2;
  }
  try {
    fs::create_directories(outDir);
    SpriteFolder sprites(spritesDir);
    for (const auto& c : cartoons()) makeCartoon(c, sprites, outDir / (c.name + ".webm"));
    // Reached only when every cartoon was made, so the stamp marks a full run.
    if (!stamp.empty()) std::ofstream(stamp) << "cartoons\n";
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_cartoons: %s\n", e.what());
    return 1;
  }
  return 0;
}
