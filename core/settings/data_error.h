// The program's one exception class, raised where data cannot be used: a
// malformed game description, a picture the decoder refuses.
#pragma once

#include <stdexcept>
#include <string>

class EDataError : public std::runtime_error {
 public:
  explicit EDataError(const std::string& message) : std::runtime_error(message) {}

  std::string Message() const { return what(); }
};

// A settings key that is not there. The text reader answers a missing key
// with the caller's default by a plain look-up, so this never leaves it;
// the class stays for readers that would signal the case.
class EMissingValueError : public EDataError {
 public:
  EMissingValueError() : EDataError(std::string()) {}
};
