#include "engine/assets/TextureCache.h"

#include <SDL_image.h>

#include <chrono>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

TextureCache& TextureCache::Get() {
  static TextureCache cache;
  return cache;
}

TextureCache::~TextureCache() {
  {
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep. Once it is joined nothing else touches done_, so the surfaces can be freed without
    // locking.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (auto& job : done_) SDL_FreeSurface(job.surface);
  for (auto& [k, s] : surfaces_) SDL_FreeSurface(s);
}

void TextureCache::SetRenderer(Renderer* r) {
  if (r == renderer_) return;
  // Textures belong to the renderer that made them.
  Clear();
  renderer_ = r;
}

SDL_Surface* TextureCache::Decode(const std::string& address, std::string* error) {
  auto path = AssetPaths::Resolve(address, error);
  if (path.empty()) return nullptr;
  return DecodeFile(address, path.string(), error);
}

SDL_Surface* TextureCache::DecodeFile(const std::string& address, const std::string& path, std::string* error) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    *error = "cannot load picture \"" + address + "\": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return s;
}

void TextureCache::Load(const std::string& address, Callback cb) {
  // The address is wanted again, so an earlier Release or Cancel must no longer spoil a decode
  // that is still on its way.
  releasedWhileLoading_.erase(address);
  cancelled_.erase(address);
  if (auto it = textures_.find(address); it != textures_.end()) {
    ready_.emplace_back(it->second, std::move(cb));
    return;
  }
  auto& list = waiting_[address];
  list.push_back(std::move(cb));
  if (list.size() > 1) return;  // a decode is already on its way
  // The file is resolved now: the asset folder may change before the worker gets to it (tests).
  std::string error;
  // An address that does not resolve is queued too, with an empty path and its error text. The
  // worker passes it through undecoded, so the callbacks get their null from Deliver like any
  // other failure.
  auto path = AssetPaths::Resolve(address, &error);
  std::lock_guard lock(mutex_);
  Job job;
  job.address = address;
  job.path = path.string();
  job.error = error;
  todo_.push_back(std::move(job));
  ++busy_;
  if (!worker_.joinable()) worker_ = std::thread([this] { Worker(); });
  cv_.notify_one();
}

// The lock is open only during the decode, so the main thread can queue and poll meanwhile.
// Storing the result and lowering busy_ happen under one lock: whoever sees busy_ at 0 finds every
// result in done_.
void TextureCache::Worker() {
  std::unique_lock lock(mutex_);
  while (true) {
    cv_.wait(lock, [&] { return stop_ || !todo_.empty(); });
    if (stop_) {
      // SDL keeps error texts per thread; a thread it did not start must free them itself.
      SDL_TLSCleanup();
      return;
    }
    Job job = std::move(todo_.front());
    todo_.pop_front();
    lock.unlock();
    if (!job.path.empty()) job.surface = DecodeFile(job.address, job.path, &job.error);
    lock.lock();
    done_.push_back(std::move(job));
    --busy_;
    doneCv_.notify_all();
  }
}

TexturePtr TextureCache::Find(const std::string& address) const {
  auto it = textures_.find(address);
  return it == textures_.end() ? nullptr : it->second;
}

// Bypasses the queue and leaves callbacks of a pending Load waiting for their own decode. A
// failure is not remembered, so the next call tries the file again.
TexturePtr TextureCache::LoadNow(const std::string& address) {
  if (auto t = Find(address)) return t;
  std::string error;
  SDL_Surface* s = Decode(address, &error);
  if (!s) {
    Log::Error(error);
    return nullptr;
  }
  TexturePtr t =
      renderer_ ? renderer_->CreateTexture(s, address) : std::make_shared<Texture>(nullptr, s->w, s->h, address);
  SDL_FreeSurface(s);
  textures_[address] = t;
  return t;
}

SDL_Surface* TextureCache::SurfaceNow(const std::string& address) {
  if (auto it = surfaces_.find(address); it != surfaces_.end()) return it->second;
  std::string error;
  SDL_Surface* s = Decode(address, &error);
  if (!s) Log::Error(error);
  // A failure is stored as null, so a missing picture is logged once and not tried again until
  // Release or Clear.
  surfaces_[address] = s;
  return s;
}

TexturePtr TextureCache::FromSurface(SDL_Surface* surface, const std::string& name) {
  if (!surface) return nullptr;
  return renderer_ ? renderer_->CreateTexture(surface, name)
                   : std::make_shared<Texture>(nullptr, surface->w, surface->h, name);
}

void TextureCache::Release(const std::string& address) {
  textures_.erase(address);
  // Marked only while callbacks wait: Deliver then hands them the texture without putting it in
  // textures_.
  if (waiting_.count(address)) releasedWhileLoading_.insert(address);
  if (auto it = surfaces_.find(address); it != surfaces_.end()) {
    SDL_FreeSurface(it->second);
    surfaces_.erase(it);
  }
}

void TextureCache::Cancel(const std::string& address) {
  textures_.erase(address);
  releasedWhileLoading_.erase(address);
  if (waiting_.erase(address) == 0) return;
  std::lock_guard lock(mutex_);
  const size_t queued = todo_.size();
  std::erase_if(todo_, [&](const Job& j) { return j.address == address; });
  // Jobs removed here never reach the worker's decrement; without this, Flush and Clear would wait
  // forever.
  busy_ -= static_cast<int>(queued - todo_.size());
  // One decoding or decoded already: dropped when it is delivered.
  if (queued == todo_.size()) cancelled_.insert(address);
  doneCv_.notify_all();
}

void TextureCache::Clear() {
  {
    // Pending decodes and their callbacks belong to what is being cleared.
    std::unique_lock lock(mutex_);
    // Queued jobs are discarded, but one being decoded must be waited for, as its surface still
    // lands in done_. With three queued and one decoding, busy_ goes from 4 to 1, and the wait
    // ends when the worker makes it 0.
    busy_ -= static_cast<int>(todo_.size());
    todo_.clear();
    doneCv_.wait(lock, [&] { return busy_ == 0; });
    for (auto& job : done_) SDL_FreeSurface(job.surface);
    done_.clear();
  }
  waiting_.clear();
  releasedWhileLoading_.clear();
  cancelled_.clear();
  ready_.clear();
  textures_.clear();
  for (auto& [k, s] : surfaces_) SDL_FreeSurface(s);
  surfaces_.clear();
}

void TextureCache::Poll() { Deliver(false); }

void TextureCache::Deliver(bool all) {
  std::vector<Job> done;
  {
    std::lock_guard lock(mutex_);
    // Results are taken out in one swap so that callbacks run with mutex_ free; Load and Cancel
    // lock it themselves.
    done.swap(done_);
  }
  // Take the hits queued so far; callbacks that load again are served next frame.
  auto hits = std::move(ready_);
  ready_.clear();
  for (auto& [tex, cb] : hits) {
    if (cb) cb(tex);
  }
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::milliseconds(4);
  size_t next = 0;
  for (; next < done.size(); ++next) {
    // The first job is exempt, so each call makes progress however slow a picture is. At 3 ms
    // each, the second starts at 3 ms, the third is refused at 6 ms, and two are delivered.
    if (!all && next > 0 && std::chrono::steady_clock::now() - start > budget) break;
    Job& job = done[next];
    if (cancelled_.erase(job.address)) {
      SDL_FreeSurface(job.surface);
      job.surface = nullptr;
      continue;
    }
    TexturePtr tex;
    if (job.surface) {
      tex = renderer_ ? renderer_->CreateTexture(job.surface, job.address)
                      : std::make_shared<Texture>(nullptr, job.surface->w, job.surface->h, job.address);
      SDL_FreeSurface(job.surface);
      job.surface = nullptr;
      if (!releasedWhileLoading_.erase(job.address)) textures_[job.address] = tex;
    } else {
      Log::Error(job.error);
    }
    auto it = waiting_.find(job.address);
    if (it == waiting_.end()) continue;
    // Moved out and erased before the calls, because a callback may Load or Cancel the same
    // address and change waiting_.
    auto callbacks = std::move(it->second);
    waiting_.erase(it);
    for (auto& cb : callbacks) {
      if (cb) cb(tex);
    }
  }
  if (next < done.size()) {
    // Out of time: the rest go first next frame.
    std::lock_guard lock(mutex_);
    done_.insert(done_.begin(), std::make_move_iterator(done.begin() + static_cast<long>(next)),
                 std::make_move_iterator(done.end()));
  }
}

void TextureCache::Flush() {
  {
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return busy_ == 0; });
  }
  // Called after the lock is released, since Deliver takes it again. Loads started by the
  // callbacks are not waited for.
  Deliver(true);
}

bool TextureCache::Idle() const {
  std::lock_guard lock(mutex_);
  return busy_ == 0 && done_.empty() && ready_.empty() && waiting_.empty();
}

}  // namespace eng
