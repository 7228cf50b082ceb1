#include "tests/support/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace annotate::test_support {

std::string gbk(std::string_view utf8) { return in_encoding(utf8, "GBK"); }

std::string in_encoding(std::string_view utf8, const char* encoding) {
  iconv_t to = iconv_open(encoding, "UTF-8");
  if (to == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter to ") + encoding);
  // A UTF-8 byte becomes two bytes at most in GBK and in UTF-16.
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  const std::size_t rc = iconv(to, &in, &in_left, &dst, &dst_left);
  iconv_close(to);
  if (rc == static_cast<std::size_t>(-1)) {
    throw std::runtime_error("not convertible to " + std::string(encoding) + ": " + std::string(utf8));
  }
  out.resize(out.size() - dst_left);
  return out;
}

std::optional<std::size_t> first_stop_as_gbk(std::string_view gbk) {
  // One converter for every call, back in its initial state after each.
  static const iconv_t from_gbk = iconv_open("UTF-8", "GBK");
  if (from_gbk == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
  std::string out(3 * gbk.size() + 4, '\0');  // a GBK byte shows as three bytes at most
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  const std::size_t rc = iconv(from_gbk, &in, &in_left, &dst, &dst_left);
  iconv(from_gbk, nullptr, nullptr, nullptr, nullptr);
  if (rc != static_cast<std::size_t>(-1)) return std::nullopt;
  // iconv leaves the input pointer at the start of what it could not convert: for "ab" followed by
  // a lone lead byte 0x81, the result is 2.
  return static_cast<std::size_t>(in - gbk.data());
}

}  // namespace annotate::test_support
