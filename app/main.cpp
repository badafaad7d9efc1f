#include "zorvane_app.h"

int main() { return RunZorvane(); }
