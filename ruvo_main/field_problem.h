// Why a value typed into a settings dialog is refused, and the field at fault.
#pragma once

#include <functional>
#include <string>

// field: the widget's name ("eWpLine"); an empty text: the value is taken.
struct TFieldProblem {
  std::string field;
  std::string text;
};

template <class TValue>
using TValueCheck = std::function<TFieldProblem(const TValue&)>;
