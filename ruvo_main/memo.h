// A multi-line text box whose text is the program's output.
#pragma once

#include <gtkmm.h>

class TMemo : public Gtk::TextView {
 public:
  // One of main_window.ui's text views.
  TMemo(BaseObjectType* memo, const Glib::RefPtr<Gtk::Builder>&) : Gtk::TextView(memo) {}

  // Each dump into the memo takes a new number; a dump whose number is no
  // longer the latest has been superseded and stops.
  unsigned StartDump() { return ++FLatestDump; }
  bool IsLatestDump(unsigned dump) const { return dump == FLatestDump; }

 private:
  unsigned FLatestDump = 0;
};
