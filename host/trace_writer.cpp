#include "host/trace_writer.h"

#include <jansson.h>

#include <cmath>
#include <cstdlib>

#include "engine/trace.h"

namespace host {
namespace {

json_t* to_json(const eng::TraceValue& v) {
  return std::visit(
      [](auto& x) -> json_t* {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return json_boolean(x);
        if constexpr (std::is_same_v<T, int64_t>) return json_integer(x);
        if constexpr (std::is_same_v<T, double>) {
          double r = std::round(x * 10000) / 10000;
          return r == std::floor(r) && std::fabs(r) < 1e15 ? json_integer(json_int_t(r))
                                                           : json_real(r);
        }
        if constexpr (std::is_same_v<T, std::string>) return json_stringn(x.data(), x.size());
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
  FILE* out = out_;
  eng::set_trace_sink(
      [out, clock](std::string_view ev, std::initializer_list<eng::TraceField> fields) {
        json_t* o = json_object();
        json_object_set_new(o, "t", to_json(eng::TraceValue{clock()}));
        json_object_set_new(o, "ev", json_stringn(ev.data(), ev.size()));
        for (auto& f : fields) json_object_set_new(o, f.name, to_json(f.value));
        char* line = json_dumps(o, JSON_COMPACT | JSON_PRESERVE_ORDER | JSON_REAL_PRECISION(12));
        std::fputs(line, out);
        std::fputc('\n', out);
        std::fflush(out);
        std::free(line);
        json_decref(o);
      });
}

TraceWriter::~TraceWriter() {
  if (!out_) return;
  eng::set_trace_sink(nullptr);
  if (owned_) std::fclose(out_);
}

}  // namespace host
