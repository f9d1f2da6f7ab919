// What every command answers: one JSON value, or one error text. Failures are
// values; nothing is thrown across the bridge.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "bridge/json.h"

namespace vexa {

// A success already written as one line of JSON text (see JsonTextWriter).
struct JsonText {
  std::string text;
};

class Result {
 public:
  Result() : v_(Json(nullptr)) {}
  Result(Json value) : v_(std::move(value)) {}     // NOLINT: a value is a success
  Result(JsonText text) : v_(std::move(text)) {}  // NOLINT: so is its text

  static Result error(std::string text) { return Result(Err{std::move(text)}); }

  bool ok() const { return v_.index() != 1; }
  bool is_text() const { return v_.index() == 2; }
  // A success held as a tree (not is_text()).
  const Json& value() const { return std::get<0>(v_); }
  Json& value() { return std::get<0>(v_); }
  // A success held as text (is_text()).
  const std::string& text() const { return std::get<2>(v_).text; }
  std::string take_text() && { return std::move(std::get<2>(v_).text); }
  const std::string& error_text() const { return std::get<1>(v_).text; }

 private:
  struct Err {
    std::string text;
  };
  explicit Result(Err e) : v_(std::move(e)) {}
  std::variant<Json, Err, JsonText> v_;
};

// A value or an error text, for helpers below the command level.
template <class T>
class Outcome {
 public:
  Outcome(T value) : v_(std::move(value)) {}  // NOLINT
  static Outcome error(std::string text) { return Outcome(Err{std::move(text)}); }
  template <class U>
  static Outcome error_of(const Outcome<U>& other) { return error(other.error_text()); }

  bool ok() const { return v_.index() == 0; }
  T& operator*() { return std::get<0>(v_); }
  const T& operator*() const { return std::get<0>(v_); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const std::string& error_text() const { return std::get<1>(v_).text; }
  Result as_error() const { return Result::error(error_text()); }

 private:
  struct Err {
    std::string text;
  };
  explicit Outcome(Err e) : v_(std::move(e)) {}
  std::variant<T, Err> v_;
};

}  // namespace vexa
