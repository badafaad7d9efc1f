/*
 * Prints a TJson tree as indented JSON text. Text starts Append at depth 0, and Append calls
 * itself one level deeper for each element, adding to the same string throughout.
 */
#include "json_value.h"

#include <cstdio>

#include "printable_text.h"

namespace {
void AppendString(std::string& out, const std::string& bytes) {
  out += '"';
  for (const char c : ValidUtf8(bytes)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void Indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }
}  // namespace

std::string TJson::Text() const {
  std::string out;
  Append(out, 0);
  out += '\n';
  return out;
}

// The value begins where the caller left off on the line; depth only sets the indent of the lines
// after it.
void TJson::Append(std::string& out, int depth) const {
  if (std::holds_alternative<std::nullptr_t>(FValue)) {
    out += "null";
  } else if (const bool* flag = std::get_if<bool>(&FValue)) {
    out += *flag ? "true" : "false";
  } else if (const int64_t* number = std::get_if<int64_t>(&FValue)) {
    out += std::to_string(*number);
  } else if (const std::string* text = std::get_if<std::string>(&FValue)) {
    AppendString(out, *text);
  } else if (const TArray* array = std::get_if<TArray>(&FValue)) {
    if (array->empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < array->size(); ++i) {
      Indent(out, depth + 1);
      (*array)[i].Append(out, depth + 1);
      // JSON allows no comma after the last element, so that one gets a bare line break.
      out += i + 1 < array->size() ? ",\n" : "\n";
    }
    Indent(out, depth);
    out += ']';
  } else {
    // TObject is the only alternative left here. A type added to FValue needs its own branch
    // before this one, or std::get throws.
    const TObject& object = std::get<TObject>(FValue);
    if (object.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (size_t i = 0; i < object.size(); ++i) {
      Indent(out, depth + 1);
      AppendString(out, object[i].first);
      out += ": ";
      object[i].second.Append(out, depth + 1);
      out += i + 1 < object.size() ? ",\n" : "\n";
    }
    Indent(out, depth);
    out += '}';
  }
}
