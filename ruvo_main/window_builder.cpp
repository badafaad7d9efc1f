#include "window_builder.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "main_window_resources.h"

namespace {
constexpr const char* ResourceFolder = "/org/zorvane/Zorvane/";

int Scaled(const TLayoutScale& scale, int designPixels) {
  return designPixels > 0 ? scale.Px(designPixels) : designPixels;  // -1: no request
}

// The toolkit's own calls: the window and its memos get wrappers of the
// program's classes later, which a C++ wrapper made here would stand in the way of.
void ScaleWidget(GtkWidget* widget, const TLayoutScale& scale) {
  int width = -1, height = -1;
  gtk_widget_get_size_request(widget, &width, &height);
  gtk_widget_set_size_request(widget, Scaled(scale, width), Scaled(scale, height));
  gtk_widget_set_margin_start(widget, scale.Px(gtk_widget_get_margin_start(widget)));
  gtk_widget_set_margin_end(widget, scale.Px(gtk_widget_get_margin_end(widget)));
  gtk_widget_set_margin_top(widget, scale.Px(gtk_widget_get_margin_top(widget)));
  gtk_widget_set_margin_bottom(widget, scale.Px(gtk_widget_get_margin_bottom(widget)));
  if (GTK_IS_WINDOW(widget)) {
    gtk_window_get_default_size(GTK_WINDOW(widget), &width, &height);
    gtk_window_set_default_size(GTK_WINDOW(widget), Scaled(scale, width), Scaled(scale, height));
  }
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (parent != nullptr && GTK_IS_FIXED(parent)) {
    int x = 0, y = 0;
    gtk_container_child_get(GTK_CONTAINER(parent), widget, "x", &x, "y", &y, nullptr);
    gtk_fixed_move(GTK_FIXED(parent), widget, scale.Px(x), scale.Px(y));
  }
}

// A box that only shows what a command filled in is no Tab stop: it stays
// selectable by the pointer, and a screen reader reads it from the tree.
bool TabStop(GtkWidget* widget) {
  // A scrolled memo counts by the memo it holds; a combo box by its button, which
  // takes the focus for it (a combo box that took it itself would hold Tab there).
  if (GTK_IS_SCROLLED_WINDOW(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
  if (widget != nullptr && GTK_IS_COMBO_BOX(widget)) return true;
  if (widget == nullptr || !gtk_widget_get_can_focus(widget)) return false;
  return !GTK_IS_ENTRY(widget) || gtk_editable_get_editable(GTK_EDITABLE(widget));
}

struct TPlaceOnPage {
  int y, x;
  bool operator<(const TPlaceOnPage& other) const { return std::tie(y, x) < std::tie(other.y, other.x); }
};

TPlaceOnPage PlaceOf(GtkContainer* page, GtkWidget* child) {
  TPlaceOnPage place{0, 0};
  gtk_container_child_get(page, child, "x", &place.x, "y", &place.y, nullptr);
  return place;
}

// Tab goes as the eye reads the page, top to bottom and left to right.
void OrderFocusAsOnScreen(GtkContainer* page) {
  GList* children = gtk_container_get_children(page);
  std::vector<GtkWidget*> stops;
  for (GList* child = children; child != nullptr; child = child->next)
    if (TabStop(GTK_WIDGET(child->data))) stops.push_back(GTK_WIDGET(child->data));
  g_list_free(children);
  std::stable_sort(stops.begin(), stops.end(),
                   [page](GtkWidget* a, GtkWidget* b) { return PlaceOf(page, a) < PlaceOf(page, b); });
  GList* chain = nullptr;
  for (GtkWidget* stop : stops) chain = g_list_append(chain, stop);
  // Deprecated in GTK 3.24 but still the way to order focus inside a fixed container.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(page, chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(chain);
}

// "Product ID :" names its box "Product ID".
std::string CaptionName(std::string caption) {
  while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
  return caption;
}

// A name the .ui gives the widget itself stands.
void NameIfUnnamed(GtkWidget* widget, const std::string& name) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const char* own = atk_object_get_name(accessible);
  if (own == nullptr || *own == '\0') atk_object_set_name(accessible, name.c_str());
}

// GTK 3 does not name a box after the label whose mnemonic takes it: a screen
// reader would say only "text". A combo box is named too, and the box it holds
// for typing, else the reader says only the item chosen, or nothing.
void NameAfterCaption(GtkLabel* caption) {
  GtkWidget* box = gtk_label_get_mnemonic_widget(caption);
  if (box == nullptr) return;
  const std::string name = CaptionName(gtk_label_get_text(caption));
  if (GTK_IS_COMBO_BOX(box)) {
    NameIfUnnamed(box, name);
    if (gtk_combo_box_get_has_entry(GTK_COMBO_BOX(box))) NameIfUnnamed(gtk_bin_get_child(GTK_BIN(box)), name);
  } else if (GTK_IS_ENTRY(box)) {
    NameIfUnnamed(box, name);
  }
}
}  // namespace

Glib::RefPtr<Gtk::Builder> ResourceBuilder(const char* uiFile) {
  static const bool registered = (zorvane_main_window_register_resource(), true);
  (void)registered;
  const Glib::RefPtr<Gtk::Builder> builder = Gtk::Builder::create_from_resource(std::string(ResourceFolder) + uiFile);
  GSList* objects = gtk_builder_get_objects(builder->gobj());
  for (GSList* object = objects; object != nullptr; object = object->next) {
    if (!GTK_IS_WIDGET(object->data)) continue;
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(object->data));
    // The builder makes up an id for a widget the .ui gives none, as the tab captions.
    if (!g_str_has_prefix(id, "___")) gtk_widget_set_name(GTK_WIDGET(object->data), id);
    if (GTK_IS_LABEL(object->data)) NameAfterCaption(GTK_LABEL(object->data));
  }
  g_slist_free(objects);
  return builder;
}

Glib::RefPtr<Gtk::Builder> WindowUiBuilder(const char* ui, const TLayoutScale& scale) {
  const Glib::RefPtr<Gtk::Builder> builder = ResourceBuilder(ui);
  GSList* objects = gtk_builder_get_objects(builder->gobj());
  for (GSList* object = objects; object != nullptr; object = object->next) {
    if (!GTK_IS_WIDGET(object->data)) continue;
    GtkWidget* widget = GTK_WIDGET(object->data);
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    if (GTK_IS_ENTRY(widget) && !g_str_has_prefix(id, "___")) gtk_entry_set_text(GTK_ENTRY(widget), id);
    if (GTK_IS_FIXED(widget)) OrderFocusAsOnScreen(GTK_CONTAINER(widget));
    ScaleWidget(widget, scale);
  }
  g_slist_free(objects);
  return builder;
}
