/*
 * Shows a decoded image as a table of atoms, with its problems, notes and fields as text. Show
 * keeps a copy of the snapshot, and selecting a row dumps that atom's bytes from the copy, so
 * table and dump stay with the same image.
 */
#include "atoms_page.h"

#include "atom_report.h"
#include "dump_view.h"
#include "joined_lines.h"
#include "window_builder.h"
#include "window_style.h"

TAtomsPage::TAtomsPage(const TLayoutScale& scale)
    : FBuilder(WindowUiBuilder(AtomsPageUi, scale)),
      FPage(BuiltWidget<Gtk::Widget>(FBuilder, "tsAtoms")),
      FTab(BuiltWidget<Gtk::Widget>(FBuilder, "lAtomsTab")),
      FLayout(BuiltWidget<Gtk::Label>(FBuilder, "lLayout")),
      FAtoms(BuiltDerivedWidget<TAtomListView>(FBuilder, "tvAtoms")),
      FAtomData(BuiltDerivedWidget<TMemo>(FBuilder, "mAtomData")),
      FProblems(BuiltDerivedWidget<TMemo>(FBuilder, "mProblems")) {
  for (TMemo* memo : {&FAtomData, &FProblems}) ApplyMemoStyle(*memo, scale);
  FAtoms.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &TAtomsPage::ShowSelectedAtom));
}

void TAtomsPage::Show(const TShownImage& shown) {
  // Stored before the table is refilled: that can change the selection, and ShowSelectedAtom then
  // reads FShown.
  FShown = shown;
  FPage.show();
  const std::string headerState = HeaderStateText(shown.decoded, TBytesOf::Chip);
  // The layout is named only when the header state has nothing to report.
  FLayout.set_text(headerState.empty() ? LayoutLine(shown.decoded) : headerState);
  FAtoms.Show(AtomRows(shown.decoded));
  FAtomData.get_buffer()->set_text("");
  std::vector<std::string> lines = ProblemLines(shown.decoded);
  lines.insert(lines.end(), shown.decoded.notes.begin(), shown.decoded.notes.end());
  const std::vector<std::string> fields = AtomFieldLines(shown.decoded);
  lines.insert(lines.end(), fields.begin(), fields.end());
  FProblems.get_buffer()->set_text(JoinedLines(lines));
}

void TAtomsPage::ShowSelectedAtom() {
  const std::optional<size_t> selected = FAtoms.Selected();
  // The selected position indexes the entries, so it is checked against their count before use;
  // with no image or no row the dump is emptied.
  if (!selected || !FShown.image || *selected >= FShown.decoded.entries.size()) {
    FAtomData.get_buffer()->set_text("");
    return;
  }
  // Data at offset 100 with 20 bytes is dumped from 100 to 119.
  const TAtomEntry& atom = FShown.decoded.entries[*selected];
  // An atom without data is the empty range just before its data offset.
  DumpImage(FAtomData, FShown.image, atom.dataOffset, atom.dataOffset + atom.dataBytes - 1);
}
