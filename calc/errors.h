// The calculator's error classes. Each error object owns its finished message
// text; what() gives it.
//
//   Exception
//   ├── EConvertError          an operand text that is not a number
//   └── EExternal              errors made from processor faults
//       └── EMathError         floating-point faults
//           ├── EInvalidOp     "Invalid floating point operation"
//           ├── EZeroDivide    "Floating point division by zero"
//           └── EOverflow      "Floating point overflow"
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace zarn {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

private:
  std::string message_;
};

class EConvertError : public Exception {
public:
  using Exception::Exception;
};

class EExternal : public Exception {
public:
  using Exception::Exception;
};

class EMathError : public EExternal {
public:
  using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
  EOverflow() : EMathError("Floating point overflow") {}
};

}  // namespace zarn
