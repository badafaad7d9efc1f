#include "check_lines.h"

const char* CheckMarkName(TCheckMark mark) {
  switch (mark) {
    case TCheckMark::Pass: return "pass";
    case TCheckMark::Fail: return "fail";
    case TCheckMark::Warning: return "warning";
  }
  return "";
}

const char* CheckMarkSign(TCheckMark mark) {
  switch (mark) {
    case TCheckMark::Pass: return "\u2713";
    case TCheckMark::Fail: return "\u2717";
    case TCheckMark::Warning: return "\u26a0";
  }
  return "";
}
