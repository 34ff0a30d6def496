/*
 * Decodes videos with the FFmpeg libraries, giving each usable source a session with its own
 * thread. open() starts Session::run(), which reads packets, converts pictures and sound and
 * queues both; the main loop follows through poll(), progress() and showFrame(), while SDL_mixer's
 * callback adds the sound in mixInto(). A session's mutex guards its queues and state, and atomics
 * carry the clock, volume and flags between threads. sessionsMutex_ guards the map and is taken
 * before a session's mutex when both are held. A session is freed only after halt() has joined its
 * thread.
 */
#include "shell/ffmpeg_decoder.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "platform/services.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace shell {

namespace {
// Decoding pauses while this many pictures wait. At 1280 by 720 one takes about 3.7 MB, so eight
// hold some 29 MB.
constexpr std::size_t kFramesAhead = 8;
constexpr double kMaxSoundAhead = 4;   // seconds kept; older samples are dropped
constexpr double kSyncWindow = 0.04;   // the soundtrack is kept this close to the picture
constexpr int kIoBufferBytes = 32 * 1024;
// A source whose decoded frames stop this far short of the length its header states is damaged.
constexpr double kTruncatedBy = 1.0;
// The largest picture a cartoon may have, as for a still picture.
constexpr long long kMaxFramePixels = 4096LL * 4096LL;

// A frame's number from its time in frames; a stamp from a damaged file
// (negative, not a number, beyond any length) is pinned, never converted out of range.
std::int64_t frameIndex(double frames) {
  // Written as a negation so that NaN, which fails every comparison, also ends at 0.
  if (!(frames > 0)) return 0;
  // Rounds to the nearest, so 49.9999 from inexact stamps is still frame 50. The bound of 1e15
  // fits a 64-bit integer.
  return std::llround(std::min(frames, 1e15));
}

}  // namespace

// The playback of one player, shared by the main loop, its decode thread and the audio callback.
struct FfmpegDecoder::Session {
  struct Frame {
    std::int64_t index;
    std::vector<std::uint8_t> rgba;  // top row first
  };

  // Set before the thread starts.
  std::string source;
  // Null for a file on disk, which FFmpeg opens by its path.
  std::unique_ptr<StreamReader> reader;
  int outWidth = 0, outHeight = 0;  // 0: the video's own size
  int outRate = 44100, outChannels = 2;
  std::thread thread;
  // Index -1 until a picture was taken. The pixels are kept, so the same frame can be uploaded
  // again.
  Frame current{-1, {}};  // the frame shown last; main loop only

  // Guards the queues, state and counters down to mixedSeconds.
  std::mutex m;
  // Signals both ways: to the decoder that the queue has room, to a waiting main loop that a
  // picture, the end or a failure came.
  std::condition_variable cv;
  State state = State::Opening;
  engine::VideoInfo info;
  std::deque<Frame> frames;
  // Highest frame number decoded so far, -1 for none; progress() compares the player's position
  // with it at the end.
  std::int64_t lastDecoded = -1;
  bool eof = false, failed = false;
  // Atomic because FFmpeg's interrupt callback reads it without the mutex.
  std::atomic<bool> stop{false};
  std::deque<std::int16_t> sound;  // interleaved at outRate / outChannels
  // Moves on with each sample taken from the front, or the sound would drift from the picture.
  double soundPts = 0;             // seconds of sound.front()
  double mixedSeconds = 0;

  // These three are written by the main loop and read by the mixer.
  std::atomic<bool> running{false};
  std::atomic<double> pictureTime{0};
  std::atomic<float> volume{1};

  void run();
  // Stops the decode thread and joins it. The flag is set under the mutex:
  // set outside it, the thread could test its wait's condition, miss the
  // wake-up and sleep for ever, and the join with it.
  void halt() {
    {
      std::lock_guard lock(m);
      stop = true;
    }
    // A read that is blocked on the network has to return before the join below can.
    if (reader) reader->cancel();
    cv.notify_all();
    if (thread.joinable()) thread.join();
  }
  // Once a picture was ready the state stays Ready, and progress() reports the later failure
  // through the flag.
  void fail() {
    std::lock_guard lock(m);
    failed = true;
    if (state == State::Opening) state = State::Failed;
    cv.notify_all();
  }
};

namespace {

// FFmpeg's read callback. The reader answers 0 at the end and a negative number on an error, which
// FFmpeg expects as its own codes.
int readStream(void* opaque, std::uint8_t* buf, int size) {
  auto* s = static_cast<FfmpegDecoder::Session*>(opaque);
  const int n = s->reader->read(buf, size);
  if (n == 0) return AVERROR_EOF;
  return n < 0 ? AVERROR(EIO) : n;
}

// FFmpeg asks this during blocking work and gives up on a 1, so halt() need not wait for a slow
// source.
int interrupted(void* opaque) { return static_cast<FfmpegDecoder::Session*>(opaque)->stop.load() ? 1 : 0; }

// Owns what run() allocates from FFmpeg, so each early return there frees it. The free functions
// used here accept null.
struct Demux {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1, audioIndex = -1;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  ~Demux() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(sws);
    swr_free(&swr);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // Comes before the io part: a custom io context is left to its owner and must outlive the
    // format that reads from it.
    avformat_close_input(&format);
    if (io) {
      // Freed through the context, because FFmpeg may have replaced the buffer it was given.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

// Null means that the stream cannot be decoded; run() gives up for the picture but goes on without
// the sound.
AVCodecContext* openCodec(AVStream* st) {
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  // Decoding stays on the session's own thread.
  c->thread_count = 1;
  if (avcodec_parameters_to_context(c, st->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0)
    avcodec_free_context(&c);
  // Null after a failed open, because avcodec_free_context() also clears the pointer.
  return c;
}

}  // namespace

// Opens the source, picks the streams, checks the header's values, then decodes until the end, an
// error or a stop. Failures before the first picture leave the state Failed.
void FfmpegDecoder::Session::run() {
  Demux d;
  d.format = avformat_alloc_context();
  if (!d.format || !d.frame || !d.packet) {
    fail();
    return;
  }
  // Set before opening, since opening and probing can block as well.
  d.format->interrupt_callback = {interrupted, this};
  if (reader) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    d.io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, this, readStream, nullptr, nullptr) : nullptr;
    if (!d.io) {
      // Without an io context nobody else owns the buffer; null is accepted.
      av_free(buffer);
      fail();
      return;
    }
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  // With a reader the bytes come through pb and no path is given. A failed open frees the context
  // and nulls the pointer, so Demux does not free it twice.
  if (avformat_open_input(&d.format, reader ? nullptr : source.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(d.format, nullptr) < 0) {
    fail();
    return;
  }
  d.videoIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (d.videoIndex < 0 || !(d.video = openCodec(d.format->streams[d.videoIndex]))) {
    fail();
    return;
  }
  // Naming the picture's stream prefers the soundtrack that belongs to it.
  d.audioIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoIndex, nullptr, 0);
  // A soundtrack the resampler refuses (a sample rate of millions, a layout
  // it cannot map) would abort inside it later: such a cartoon is not played.
  if (d.audioIndex >= 0) {
    d.audio = openCodec(d.format->streams[d.audioIndex]);
    AVChannelLayout out{};
    av_channel_layout_default(&out, outChannels);
    // Also true without an audio decoder, because then nothing has to be resampled.
    const bool resampling = !d.audio ||
                            (swr_alloc_set_opts2(&d.swr, &out, AV_SAMPLE_FMT_S16, outRate, &d.audio->ch_layout,
                                                 d.audio->sample_fmt, d.audio->sample_rate, 0, nullptr) >= 0 &&
                             swr_init(d.swr) >= 0);
    av_channel_layout_uninit(&out);
    if (!resampling) {
      fail();
      return;
    }
  }
  // Without a decoder for it the soundtrack is left out and the picture plays.
  if (d.audio && !d.swr) avcodec_free_context(&d.audio);
  AVStream* vs = d.format->streams[d.videoIndex];
  const AVRational rate = av_guess_frame_rate(d.format, vs, nullptr);
  const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30;
  const double vtb = av_q2d(vs->time_base);
  // Taken off each stamp so that playback starts at 0. With a time base of 1/90000 and a start of
  // 126000, which is 1.4 s, a stamp of 216000 means 2.4 - 1.4 = 1 s, frame 25 at 25 frames a
  // second.
  const double vstart = vs->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(vs->start_time) * vtb;
  const int w = outWidth > 0 ? outWidth : d.video->width;
  const int h = outHeight > 0 ? outHeight : d.video->height;
  // Frames are held a few ahead at this size: a header's size is bounded as a picture's is.
  if (!(vtb > 0) || !std::isfinite(vtb) || !std::isfinite(vstart) || !(fps > 0) || !std::isfinite(fps) || w <= 0 ||
      h <= 0 || static_cast<long long>(w) * h > kMaxFramePixels) {
    fail();
    return;
  }
  {
    std::lock_guard lock(m);
    info.frameRate = fps;
    info.width = d.video->width;
    info.height = d.video->height;
    // FFmpeg counts this in AV_TIME_BASE units; 0 stands for unknown and switches off the check
    // for a truncated file.
    info.length = d.format->duration > 0 ? static_cast<double>(d.format->duration) / AV_TIME_BASE : 0;
    outWidth = w;
    outHeight = h;
  }

  // Takes all pictures the decoder has ready, since one packet may yield none or several. The
  // queue can therefore pass kFramesAhead for a moment.
  auto takeVideo = [&] {
    while (avcodec_receive_frame(d.video, d.frame) == 0) {
      const std::int64_t pts = d.frame->best_effort_timestamp;
      const double seconds = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * vtb - vstart;
      Frame f{frameIndex(seconds * fps), std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
      // Reused from frame to frame and rebuilt only when the size or pixel format changes within
      // the stream.
      d.sws = sws_getCachedContext(d.sws, d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format),
                                   w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      // Written bottom row first, as textures keep their rows: the main
      // thread's upload is then one copy.
      std::uint8_t* dst[] = {f.rgba.data() + static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(w) * 4};
      // With w = 4 and h = 3 the first source row goes to byte 32, the next to 16 and the last to
      // 0.
      const int stride[] = {-w * 4};
      if (d.sws) sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, d.frame->height, dst, stride);
      av_frame_unref(d.frame);
      // Locked only after the scaling, so the slow part does not hold up the main loop or the
      // mixer.
      std::lock_guard lock(m);
      // A maximum, because a damaged stamp may be pinned to a lower number than one already seen.
      lastDecoded = std::max(lastDecoded, f.index);
      frames.push_back(std::move(f));
      // Ready with the first picture in hand, so the player's first frame shows.
      if (state == State::Opening) state = State::Ready;
      cv.notify_all();
    }
  };
  auto takeAudio = [&] {
    AVStream* as = d.format->streams[d.audioIndex];
    while (avcodec_receive_frame(d.audio, d.frame) == 0) {
      // An upper bound per channel that includes what the resampler still holds; swr_convert()
      // returns the true count.
      const int room = swr_get_out_samples(d.swr, d.frame->nb_samples);
      std::vector<std::int16_t> pcm(static_cast<std::size_t>(std::max(0, room)) * outChannels);
      std::uint8_t* out[] = {reinterpret_cast<std::uint8_t*>(pcm.data())};
      const int got = swr_convert(d.swr, out, room, const_cast<const std::uint8_t**>(d.frame->extended_data),
                                  d.frame->nb_samples);
      const std::int64_t pts = d.frame->best_effort_timestamp;
      av_frame_unref(d.frame);
      if (got <= 0) continue;
      std::lock_guard lock(m);
      // A stamp sets the clock only when the queue is empty; otherwise the new samples follow on
      // from those before them.
      if (sound.empty() && pts != AV_NOPTS_VALUE) {
        const double at = static_cast<double>(pts) * av_q2d(as->time_base) - vstart;
        soundPts = std::isfinite(at) ? at : 0;
      }
      sound.insert(sound.end(), pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(got) * outChannels);
      // 4 s at 44100 Hz in stereo are 352800 values.
      const std::size_t cap = static_cast<std::size_t>(kMaxSoundAhead * outRate) * outChannels;
      if (sound.size() > cap) {
        const std::size_t drop = sound.size() - cap;
        sound.erase(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(drop));
        // Dropping 8820 stereo values at 44100 Hz moves the front on by 4410 / 44100 = 0.1 s.
        soundPts += static_cast<double>(drop / outChannels) / outRate;
      }
    }
  };

  for (;;) {
    {
      std::unique_lock lock(m);
      // Tests stop as well, or a full queue would keep the thread from ending when its player
      // closes.
      cv.wait(lock, [&] { return stop || frames.size() < kFramesAhead; });
    }
    if (stop) return;
    const int r = av_read_frame(d.format, d.packet);
    if (r == AVERROR_EOF) {
      // A null packet makes the decoder hand out the pictures it was holding back.
      avcodec_send_packet(d.video, nullptr);
      takeVideo();
      std::lock_guard lock(m);
      // May come before the fields are set, because a woken waiter gets the mutex only when this
      // scope ends.
      cv.notify_all();
      eof = true;
      // The source ended without a single picture.
      if (state == State::Opening) state = State::Failed;
      // At 25 frames a second a last index of 1449 makes 58 s: for a stated length of 60 s, 58 + 1
      // is short and the source counts as failed. An index of 1474 makes 59 s and passes.
      const double decoded = static_cast<double>(lastDecoded + 1) / fps;
      if (info.length > 0 && decoded + kTruncatedBy < info.length) failed = true;
      return;
    }
    if (r < 0) {
      // A read broken off by halt() is no failure of the source.
      if (!stop) fail();
      return;
    }
    if (d.packet->stream_index == d.videoIndex) {
      // A packet the decoder refuses is skipped, and playback goes on with the next.
      if (avcodec_send_packet(d.video, d.packet) >= 0) takeVideo();
    } else if (d.packet->stream_index == d.audioIndex && d.audio && d.swr) {
      if (avcodec_send_packet(d.audio, d.packet) >= 0) takeAudio();
    }
    // Releases packets of unused streams too, before the next read fills the same packet.
    av_packet_unref(d.packet);
  }
}

namespace {
class HttpStreamReader final : public StreamReader {
 public:
  explicit HttpStreamReader(std::unique_ptr<platform::HttpStream> s) : stream_(std::move(s)) {}
  int read(std::uint8_t* buffer, int size) override { return stream_->read(buffer, size); }
  // Called from halt() while the decode thread may be inside read().
  void cancel() override { stream_->cancel(); }

 private:
  std::unique_ptr<platform::HttpStream> stream_;
};
}  // namespace

StreamOpener httpStreamOpener(platform::HttpLimits limits) {
  // Keeps its own copy of the limits but looks up the network services at each call, so the opener
  // can be made before they exist.
  return [limits](const std::string& address) -> std::unique_ptr<StreamReader> {
    auto stream = platform::HttpStream::open(platform::services().network, address, limits);
    if (!stream) return nullptr;
    return std::make_unique<HttpStreamReader>(std::move(stream));
  };
}

FfmpegDecoder::FfmpegDecoder(StreamOpener opener) : opener_(std::move(opener)) {
  // The player logs one line of its own for a source that fails.
  av_log_set_level(AV_LOG_FATAL);
}

FfmpegDecoder::~FfmpegDecoder() {
  // The callback goes first, since it walks the sessions that are taken away below.
  if (attached_) Mix_SetPostMix(nullptr, nullptr);
  std::map<const engine::VideoPlayer*, std::unique_ptr<Session>> left;
  {
    std::lock_guard lock(sessionsMutex_);
    left.swap(sessions_);
  }
  // Joined without the map's lock, which a slow thread would otherwise keep held.
  for (auto& [player, s] : left) s->halt();
}

// The pointer is used after the lock is released, so open(), close() and the destructor, which
// remove sessions, must not run beside a caller.
FfmpegDecoder::Session* FfmpegDecoder::find(const engine::VideoPlayer& player) const {
  std::lock_guard lock(sessionsMutex_);
  auto it = sessions_.find(&player);
  return it == sessions_.end() ? nullptr : it->second.get();
}

void FfmpegDecoder::open(engine::VideoPlayer& player) {
  // Opening again replaces the player's old session and joins its thread first.
  close(player);
  auto s = std::make_unique<Session>();
  // Copied here, so attachToMixer() has to run before the first open for the sound to match the
  // mixer.
  s->outRate = rate_;
  s->outChannels = channels_;
  if (player.targetTexture) {
    // With a target texture the decoder scales to its size, and the upload stays a plain copy.
    s->outWidth = player.targetTexture->width();
    s->outHeight = player.targetTexture->height();
  }
  s->volume = engine::clampVolume(player.volume);
  bool usable = true;
  if (player.source == engine::VideoSource::Url) {
    s->source = player.url;
    s->reader = opener_ ? opener_(player.url) : nullptr;
    usable = s->reader != nullptr;
  } else {
    s->source = player.clip ? player.clip->file.string() : std::string();
    usable = !s->source.empty();
  }
  // Stays valid when the unique_ptr moves into the map, as the session itself does not move.
  Session* raw = s.get();
  if (usable)
    raw->thread = std::thread([raw] { raw->run(); });
  else
    raw->state = State::Failed;
  std::lock_guard lock(sessionsMutex_);
  sessions_[&player] = std::move(s);
}

engine::VideoDecoder::State FfmpegDecoder::poll(engine::VideoPlayer& player, engine::VideoInfo& info) {
  Session* s = find(player);
  if (!s) return State::Failed;
  std::unique_lock lock(s->m);
  // Blocks until opening has succeeded or failed; without the flag the caller simply polls again.
  if (waitForFrames_) s->cv.wait(lock, [s] { return s->state != State::Opening; });
  if (s->state == State::Ready) {
    info = s->info;
    // Ready implies that run() has settled the output size.
    if (!player.targetTexture)
      player.targetTexture = std::make_shared<engine::Texture>(player.object().name() + " video", s->outWidth,
                                                               s->outHeight);
  }
  return s->state;
}

// Takes the queued pictures up to the wanted frame and shows the last of them, so late ones are
// skipped. With 10, 11 and 12 queued and 11 wanted, 11 is shown and 12 stays.
void FfmpegDecoder::showFrame(engine::VideoPlayer& player, std::int64_t frame) {
  Session* s = find(player);
  if (!s) return;
  Session::Frame& chosen = s->current;
  bool fresh = false;
  {
    std::lock_guard lock(s->m);
    while (!s->frames.empty() && s->frames.front().index <= frame) {
      chosen = std::move(s->frames.front());
      s->frames.pop_front();
      fresh = true;
    }
  }
  // The decode thread may be waiting for the room just made.
  s->cv.notify_all();
  // The same frame again: the target is shared and may show another player's picture.
  if (!fresh && chosen.index != frame) return;
  engine::Texture* tex = player.targetTexture.get();
  // No picture yet, or a target exchanged for one of another size: the frame would not fit.
  if (chosen.index < 0 || !tex || tex->width() != s->outWidth || tex->height() != s->outHeight) return;
  uploadFrame(chosen.rgba.data(), s->outWidth, s->outHeight, *tex);
}

void uploadFrame(const std::uint8_t* rgba, int width, int height, engine::Texture& texture) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<engine::Color32>& pixels = texture.pixels();
  // A size that does not match leaves the texture as it was, instead of copying past its end.
  if (pixels.size() * sizeof(engine::Color32) != bytes) return;
  std::memcpy(pixels.data(), rgba, bytes);
  texture.markChanged();
}

engine::VideoDecoder::Progress FfmpegDecoder::progress(engine::VideoPlayer& player) {
  Session* s = find(player);
  if (!s) return Progress::Failed;
  // This is the clock mixInto() follows, so it has to be refreshed while the video plays.
  s->pictureTime = player.time();
  s->volume = engine::clampVolume(player.volume);
  std::unique_lock lock(s->m);
  if (waitForFrames_) s->cv.wait(lock, [s] { return s->failed || s->eof || !s->frames.empty(); });
  // Tested first: a failure counts even with pictures still queued.
  if (s->failed) return Progress::Failed;
  if (!s->frames.empty()) return Progress::Running;
  // The last picture keeps its time on screen: the end is reported only once the player has
  // reached it.
  if (s->eof) return player.frame() >= s->lastDecoded ? Progress::Ended : Progress::Running;
  return Progress::Buffering;
}

void FfmpegDecoder::setRunning(engine::VideoPlayer& player, bool running) {
  if (Session* s = find(player)) {
    // Set before the flag, so the mixer does not start from an old time.
    s->pictureTime = player.time();
    s->running = running;
  }
}

void FfmpegDecoder::close(engine::VideoPlayer& player) {
  std::unique_ptr<Session> s;
  {
    std::lock_guard lock(sessionsMutex_);
    auto it = sessions_.find(&player);
    if (it == sessions_.end()) return;
    s = std::move(it->second);
    sessions_.erase(it);
  }
  // Outside the map's lock, so the audio callback does not wait for the join.
  s->halt();
}

// Runs in the audio callback; samples counts per channel, while the queue holds single values.
void FfmpegDecoder::mixInto(std::int16_t* stream, int samples, int rate, int channels) {
  std::lock_guard lock(sessionsMutex_);
  for (auto& [player, s] : sessions_) {
    if (!s->running) continue;
    std::lock_guard slock(s->m);
    const double picture = s->pictureTime;
    // Behind the picture: skip ahead; ahead of it: hold this turn.
    if (s->soundPts + kSyncWindow < picture) {
      // Sound at 1.0 s and picture at 1.5 s skip 0.5 * 44100 = 22050 samples per channel, 44100
      // values in stereo, or what is queued if less. Rounding to whole groups of channels keeps
      // left and right from changing places.
      const std::size_t skip = std::min(s->sound.size() / channels * channels,
                                        static_cast<std::size_t>((picture - s->soundPts) * rate) * channels);
      s->sound.erase(s->sound.begin(), s->sound.begin() + static_cast<std::ptrdiff_t>(skip));
      s->soundPts += static_cast<double>(skip / channels) / rate;
    }
    if (s->soundPts > picture + kSyncWindow) continue;
    const float gain = s->volume;
    // A short queue fills only the start of the buffer; the rest keeps the mixer's own sound.
    const std::size_t n = std::min(s->sound.size(), static_cast<std::size_t>(samples) * channels);
    for (std::size_t i = 0; i < n; ++i) {
      const int v = stream[i] + static_cast<int>(s->sound[i] * gain);
      // Added as int and then clamped: 30000 + 10000 becomes 32767 instead of wrapping to a
      // negative value.
      stream[i] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
    }
    s->sound.erase(s->sound.begin(), s->sound.begin() + static_cast<std::ptrdiff_t>(n));
    const double seconds = static_cast<double>(n / channels) / rate;
    s->soundPts += seconds;
    s->mixedSeconds += seconds;
  }
}

void FfmpegDecoder::attachToMixer() {
  int freq = 0, ch = 0;
  Uint16 format = 0;
  // mixInto() works on 16-bit samples in native order; with no open mixer or another format,
  // videos play without sound.
  if (!Mix_QuerySpec(&freq, &format, &ch) || format != AUDIO_S16SYS) return;
  rate_ = freq;
  channels_ = ch;
  attached_ = true;
  Mix_SetPostMix(
      [](void* self, Uint8* stream, int bytes) {
        auto* d = static_cast<FfmpegDecoder*>(self);
        // Two bytes per value: 4096 bytes in stereo are 1024 samples per channel.
        d->mixInto(reinterpret_cast<std::int16_t*>(stream), bytes / 2 / d->channels_, d->rate_, d->channels_);
      },
      this);
}

double FfmpegDecoder::soundSeconds(const engine::VideoPlayer& player) const {
  Session* s = find(player);
  if (!s) return 0;
  std::lock_guard lock(s->m);
  return s->mixedSeconds;
}

std::size_t FfmpegDecoder::threads() const {
  std::lock_guard lock(sessionsMutex_);
  std::size_t n = 0;
  // Counts threads not yet joined, including one whose run() has already returned.
  for (auto& [p, s] : sessions_) n += s->thread.joinable();
  return n;
}

}  // namespace shell
