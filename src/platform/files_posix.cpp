/*
 * Replaces files by rename and writes bytes through to the disk. replace_file creates and closes
 * an empty file, then passes its path to the callback; write_file opens without O_CREAT, so it
 * suits a file made that way.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/files.h"
#include "platform/os_error.h"

namespace vexa::platform {

namespace {

Outcome<bool> failed(int code) { return Outcome<bool>::error(os_error_text(code)); }

// ".NAME.XXXXXXXXXXXXXXXX.tmp" beside `target`: hidden, and never a name the
// user chose.
std::filesystem::path fresh_name(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(rng()));
  return target.parent_path() / ("." + target.filename().string() + suffix);
}

}  // namespace

Outcome<bool> replace_file(const std::filesystem::path& target, FileUse use, const FillFile& fill) {
  // The umask still takes bits away: under 022, 0666 becomes 0644.
  const mode_t mode = use == FileUse::Program ? 0700 : 0666;
  std::filesystem::path fresh;
  // O_EXCL: never write into a file (or through a link) that someone else put there.
  for (int attempt = 0;; ++attempt) {
    fresh = fresh_name(target);
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      ::close(fd);
      break;
    }
    // Only a taken name is worth another try; attempts 0 to 100 allow 101 names.
    if (errno != EEXIST || attempt == 100) return failed(errno);
  }

  auto filled = fill(fresh);
  if (filled.ok() && ::rename(fresh.c_str(), target.c_str()) == 0) return true;
  // errno is read before unlink, which could overwrite it.
  if (filled.ok()) filled = failed(errno);
  ::unlink(fresh.c_str());
  return filled;
}

Outcome<bool> write_file(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  int err = 0;
  for (std::size_t done = 0; done < bytes.size() && err == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write may take fewer bytes than asked, so the next round continues from done.
    if (n >= 0) done += static_cast<std::size_t>(n);
    else if (errno != EINTR) err = errno;
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // The descriptor is closed even after a failure, but the first error is the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  return err == 0 ? Outcome<bool>(true) : failed(err);
}

}  // namespace vexa::platform
