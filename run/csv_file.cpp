#include "run/csv_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace run {

namespace {

// The system's word for a failure; a stream that failed without one (a
// formatting error) still says that it failed.
std::string reason(int error) {
  return error != 0 ? std::strerror(error) : "the stream failed";
}

} // namespace

Row beyondFloat(std::string_view subject, std::int64_t step,
                std::string_view verb) {
  std::string message(subject);
  message += " at step " + std::to_string(step) + " ";
  message += verb;
  message += " beyond the range of a float";
  return {Row::beyondFloat, std::move(message)};
}

std::string CsvFile::open(const std::string &path) {
  path_ = path;
  error_.clear();
  errno = 0;
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_.is_open())
    error_ = path + ": cannot create it: " + reason(errno);
  return error_;
}

void CsvFile::beginWrite() { errno = 0; }

bool CsvFile::stillGood() {
  if (out_)
    return true;
  // The first failure names the reason; the stream stays failed after it.
  if (error_.empty())
    error_ = path_ + ": write failed: " + reason(errno);
  return false;
}

Row CsvFile::rowWritten() {
  return stillGood() ? Row{} : Row{Row::failed, error_};
}

std::string CsvFile::close() {
  errno = 0;
  out_.flush();
  bool ok = stillGood();
  out_.close();
  ok = ok && stillGood();
  return ok ? std::string() : error_;
}

} // namespace run
