/*
 * Lists the controls on screen at or below a widget by walking its ATK objects depth first. Walk
 * adds to the one vector that ShowingFields hands it, a parent before its children, and takes the
 * texts from NameOf and CaptionOf. The entries hold plain widget pointers, so they are good only
 * while the widgets live.
 */
#include "accessible_tree.h"

namespace {
bool IsField(AtkRole role) {
  switch (role) {
    case ATK_ROLE_TEXT:
    case ATK_ROLE_ENTRY:
    case ATK_ROLE_PASSWORD_TEXT:
    case ATK_ROLE_SPIN_BUTTON:
    case ATK_ROLE_COMBO_BOX:
    case ATK_ROLE_PUSH_BUTTON:
    case ATK_ROLE_TOGGLE_BUTTON:
    case ATK_ROLE_CHECK_BOX:
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_PROGRESS_BAR:
    case ATK_ROLE_TABLE:
    case ATK_ROLE_TREE_TABLE:
      return true;
    default:
      return false;
  }
}

std::string NameOf(AtkObject* object) {
  const char* name = atk_object_get_name(object);
  // ATK gives null for an object without a name, and a std::string cannot be built from null.
  return name != nullptr ? name : "";
}

std::string CaptionOf(AtkObject* object) {
  std::string caption;
  AtkRelationSet* relations = atk_object_ref_relation_set(object);
  if (relations == nullptr) return caption;
  if (AtkRelation* labelledBy = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY)) {
    GPtrArray* targets = atk_relation_get_target(labelledBy);
    // Only the first label counts. Its name is copied here, before the relation set that owns the
    // targets is released.
    if (targets->len > 0) caption = NameOf(ATK_OBJECT(g_ptr_array_index(targets, 0)));
  }
  g_object_unref(relations);
  return caption;
}

bool Showing(AtkObject* object) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
  g_object_unref(states);
  return showing;
}

void Walk(AtkObject* object, std::vector<TAccessibleField>& fields) {
  // An object that is not showing ends its whole branch, so its children are not looked at.
  if (!Showing(object)) return;
  const AtkRole role = atk_object_get_role(object);
  if (IsField(role) && GTK_IS_ACCESSIBLE(object)) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    if (widget != nullptr) fields.push_back({Glib::wrap(widget), role, NameOf(object), CaptionOf(object)});
  }
  // A table's cells are its rows' text, not fields of the window.
  if (role == ATK_ROLE_TABLE || role == ATK_ROLE_TREE_TABLE) return;
  const int children = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < children; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    // The child may be null; otherwise the call gave a reference, which is dropped after the walk
    // below it.
    if (child == nullptr) continue;
    Walk(child, fields);
    g_object_unref(child);
  }
}
}  // namespace

std::vector<TAccessibleField> ShowingFields(Gtk::Widget& root) {
  std::vector<TAccessibleField> fields;
  Walk(gtk_widget_get_accessible(root.gobj()), fields);
  return fields;
}

std::string AccessibleName(Gtk::Widget& widget) { return NameOf(gtk_widget_get_accessible(widget.gobj())); }
