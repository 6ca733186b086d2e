#include "host/trace_writer.h"

#include <jansson.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/trace.h"

namespace host {
namespace {

// The length of the well-formed UTF-8 character at text[i], or 0.
size_t utf8_length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                            : 0;
  if (n == 0 || i + n > text.size()) return 0;
  uint32_t code = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : n;
}

// JSON text holds only UTF-8: each byte that is not part of a character is written as the
// four characters \xNN, so the event still shows what arrived. So that such a byte and the
// text "\xNN" read differently, every backslash of a run that ends before an 'x' or before
// such a byte is doubled: a run before an x is then odd where a byte follows and even where
// text does.
std::string trace_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      size_t run = text.find_first_not_of('\\', i);
      if (run == std::string_view::npos) run = text.size();
      bool before_x = run < text.size() && (text[run] == 'x' || utf8_length(text, run) == 0);
      out.append((run - i) * (before_x ? 2 : 1), '\\');
      i = run;
    } else if (size_t n = utf8_length(text, i)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      static const char kHex[] = "0123456789abcdef";
      unsigned char b = static_cast<unsigned char>(text[i++]);
      out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
    }
  }
  return out;
}

json_t* to_json(const eng::TraceValue& v) {
  return std::visit(
      [](auto& x) -> json_t* {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return json_boolean(x);
        if constexpr (std::is_same_v<T, int64_t>) return json_integer(x);
        if constexpr (std::is_same_v<T, double>) {
          // JSON has no such numbers.
          if (std::isnan(x)) return json_string("nan");
          if (std::isinf(x)) return json_string(x > 0 ? "inf" : "-inf");
          if (std::fabs(x) >= 1e15) return json_real(x);
          double r = std::round(x * 10000) / 10000;
          return r == std::floor(r) ? json_integer(static_cast<json_int_t>(r)) : json_real(r);
        }
        if constexpr (std::is_same_v<T, std::string>) {
          if (x.find("\\x") == std::string::npos)
            if (json_t* j = json_stringn(x.data(), x.size())) return j;
          std::string text = trace_text(x);
          return json_stringn(text.data(), text.size());
        }
      },
      v);
}

}  // namespace

TraceWriter::TraceWriter(const std::string& target, std::function<double()> clock) {
  if (target.empty()) return;
  if (target == "-") {
    out_ = stdout;
  } else {
    out_ = std::fopen(target.c_str(), "w");
    owned_ = true;
  }
  if (!out_) return;
  eng::set_trace_sink(
      [this, clock](std::string_view ev, std::initializer_list<eng::TraceField> fields) {
        json_t* o = json_object();
        json_object_set_new(o, "t", to_json(eng::TraceValue{clock()}));
        json_object_set_new(o, "ev", json_stringn(ev.data(), ev.size()));
        for (auto& f : fields) json_object_set_new(o, f.name, to_json(f.value));
        char* line = json_dumps(o, JSON_COMPACT | JSON_PRESERVE_ORDER | JSON_REAL_PRECISION(12));
        // A trace cut off anywhere is as lost as a trace cut off here: the first failure is kept.
        errno = 0;
        bool ok =
            std::fputs(line, out_) >= 0 && std::fputc('\n', out_) != EOF && std::fflush(out_) == 0;
        int none = 0;
        if (!ok) failed_errno_.compare_exchange_strong(none, errno ? errno : EIO);
        std::free(line);
        json_decref(o);
      });
}

std::string TraceWriter::failure() const {
  int error = failed_errno_;
  return error ? std::strerror(error) : "";
}

TraceWriter::~TraceWriter() {
  if (!out_) return;
  eng::set_trace_sink(nullptr);
  if (owned_) std::fclose(out_);
}

}  // namespace host
