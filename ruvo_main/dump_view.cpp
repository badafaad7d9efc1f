/*
 * Collects rows in a batch until the interval has passed or the last row is reached, then inserts
 * the batch and runs pending events. An event handler may enter DumpImage again for the same memo,
 * so the number drawn at the start is checked after each run of events.
 */
#include "dump_view.h"

#include <string>

#include "dump_line.h"

namespace {
using TSteady = std::chrono::steady_clock;

void RunPendingEvents() {
  const Glib::RefPtr<Glib::MainContext> context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}
}  // namespace

void DumpImage(TMemo& memo, std::shared_ptr<const TEpromBuffer> image, uint32_t from, uint32_t to,
               std::chrono::milliseconds eventInterval) {
  const unsigned dump = memo.StartDump();
  const Glib::RefPtr<Gtk::TextBuffer> text = memo.get_buffer();
  text->set_text("");
  const TDumpRows rows = DumpRows(from, to);
  std::string batch;
  auto lastEvents = TSteady::now();
  // The counter has 64 bits so that adding 16 near the top of the 32-bit range cannot wrap.
  for (int64_t row = rows.first; row <= rows.stop; row += 16) {
    if (row != rows.first) batch += '\n';
    batch += DumpLine(*image, static_cast<uint32_t>(row), rows.from, rows.last);
    const bool lastRow = row + 16 > rows.stop;
    if (!lastRow && TSteady::now() - lastEvents < eventInterval) continue;
    text->insert(text->end(), batch);
    batch.clear();
    RunPendingEvents();
    if (!memo.IsLatestDump(dump)) return;
    lastEvents = TSteady::now();
  }
}
