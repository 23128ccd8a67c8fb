// Dialogs on the display, with GTK 3: a window of fixed size whose controls
// sit where the template puts them, dialog units turned into pixels by the
// font's base units. The widgets only show the dialog's state
// (dialog_internal.h) and report the user's clicks, keys and closing.

#include <gtk/gtk.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog/dialog_internal.h"
#include "platform/system/text_encoding.h"
#include "platform/video/display.h"

// The widgets of one dialog. Both vectors run parallel to dialog->controls, so one index names a
// control, its widget and its partner. Signal handlers receive the view as a raw pointer, so it
// must outlive the window.
struct PLdialogView {
  PLdialog* dialog;
  GtkWidget* window;
  std::vector<GtkWidget*> widgets;   // per control; null for a class not shown
  std::vector<GtkWidget*> partners;  // per radio button: the hidden member of its group
  int baseX, baseY;                  // the font's base units in pixels
  // Setting a widget from code emits the same signals as a user's action; handlers return while
  // this is nonzero, otherwise an update would come back to the dialog as user input. It is a
  // count, so nested updates work.
  int syncing = 0;                   // set while the widgets are set from the dialog
};

namespace {

constexpr const char* kIndexKey = "kf-control";
constexpr const char* kInnerKey = "kf-inner";  // the view inside a scrolled window

// The index is stored in the pointer value itself. A widget without the key yields 0, the first
// control, so every widget whose signals are handled must carry the key.
size_t indexOf(GtkWidget* w) { return static_cast<size_t>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), kIndexKey))); }
// Gives the tree or text view inside a scrolled window, or the widget itself when it is not
// wrapped.
GtkWidget* inner(GtkWidget* w) {
  auto* in = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(w), kInnerKey));
  return in ? in : w;
}

i32 controlId(const PLdialogView* view, size_t index) { return static_cast<i32>(view->dialog->controls[index].item.id); }

// Runs on every change of the entry and passes on its whole text, converted to the dialog's
// Windows-1252.
void onEdited(GtkEditable* editable, gpointer data) {
  auto* view = static_cast<PLdialogView*>(data);
  if (view->syncing) return;
  size_t index = indexOf(GTK_WIDGET(editable));
  PLdialogUserType(view->dialog, controlId(view, index), PLutf8ToCp1252(gtk_entry_get_text(GTK_ENTRY(editable))).c_str());
}

// The lists are flat, so the first index of the path is the row; -1 means that nothing is
// selected. The path is a copy made for the caller and has to be freed.
i32 selectedRow(GtkTreeSelection* selection) {
  GtkTreeModel* model;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(selection, &model, &iter)) return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  i32 row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

void onListSelected(GtkTreeSelection* selection, gpointer data) {
  auto* view = static_cast<PLdialogView*>(data);
  if (view->syncing) return;
  size_t index = indexOf(GTK_WIDGET(gtk_tree_selection_get_tree_view(selection)));
  i32 row = selectedRow(selection);
  // GTK may emit "changed" when the selection is the same or empty; the test against the dialog's
  // own selection keeps such signals from being reported as a user's choice.
  if (row >= 0 && row != view->dialog->controls[index].selection)
    PLdialogUserSelect(view->dialog, controlId(view, index), row);
}

// The path belongs to GTK here and is not freed, unlike the one in selectedRow.
void onRowActivated(GtkTreeView* tree, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
  auto* view = static_cast<PLdialogView*>(data);
  if (view->syncing) return;
  PLdialogUserDoubleClick(view->dialog, controlId(view, indexOf(GTK_WIDGET(tree))), gtk_tree_path_get_indices(path)[0]);
}

void onComboChanged(GtkComboBox* combo, gpointer data) {
  auto* view = static_cast<PLdialogView*>(data);
  if (view->syncing) return;
  i32 row = gtk_combo_box_get_active(combo);
  // The active row is -1 when the list has no choice, which is not a user's selection.
  if (row >= 0) PLdialogUserSelect(view->dialog, controlId(view, indexOf(GTK_WIDGET(combo))), row);
}

// Wraps a list or text view in scroll bars. The caller treats the scrolled window as the control's
// widget, while signals come from the content, so the content gets the index as well.
GtkWidget* scrolled(GtkWidget* content, size_t index) {
  GtkWidget* w = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(w), GTK_SHADOW_IN);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(w), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(w), content);
  // PLdialogViewUpdate changes only the outer widget's visibility, so the content is shown once
  // here.
  gtk_widget_show(content);
  g_object_set_data(G_OBJECT(w), kInnerKey, content);
  g_object_set_data(G_OBJECT(content), kIndexKey, GINT_TO_POINTER(static_cast<int>(index)));
  return w;
}

// What a timer callback needs, held in its own allocation because a PLdialogTimer sits in a vector
// and may move. The GLib source owns it and deletes it when the source goes.
struct TimerTarget {
  PLdialog* dialog;
  u32 id;
};

// Keeps the source running; a timer ends only by PLdialogViewStopTimer. The tick may stop this
// very timer, so the target is not used after it.
gboolean onTimer(gpointer data) {
  auto* target = static_cast<TimerTarget*>(data);
  PLdialogTick(target->dialog, target->id);
  return G_SOURCE_CONTINUE;
}


// Templates give sizes for small fonts; the theme's paddings would not fit.
std::string styleClassFor(u16 pointSize) {
  static std::set<u16> installed;
  std::string name = "kf-dialog-" + std::to_string(pointSize);
  // The rules are installed once per point size, since a provider stays on the screen for the
  // whole run. Size 0, a template without a font, gets its own class with 8pt text.
  if (installed.insert(pointSize).second) {
    const std::string c = "." + name;
    const std::string css =
        c + " { font-size: " + std::to_string(pointSize ? pointSize : 8) + "pt; }\n" +
        c + " button { padding: 0 4px; min-height: 0; min-width: 0; }\n" +
        c + " checkbutton, " + c + " radiobutton { padding: 0; min-height: 0; }\n" +
        c + " check, " + c + " radio { min-width: 10px; min-height: 10px; margin: 0 4px 0 0; }\n" +
        c + " progressbar trough, " + c + " progressbar progress { min-height: 0; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // The provider applies to the whole screen; the class in front of each selector limits it to
    // these dialogs.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen keeps its own reference to the provider.
    g_object_unref(provider);
  }
  return name;
}

// '&' marks a mnemonic and "&&" is one '&'; GTK marks them with '_'.
std::string labelText(const PLdialogControl& c) {
  // Example: "&Yes && no_w" becomes "_Yes & no__w". An '&' at the very end has nothing to mark and
  // stays as it is.
  std::string out;
  const std::string& t = c.text;
  for (size_t i = 0; i < t.size(); ++i) {
    // Without mnemonics the text is copied unchanged, underscores too, because the label is then
    // set by a call that does not interpret them.
    if (!c.mnemonics) {
      out += t[i];
    } else if (t[i] == '&' && i + 1 < t.size()) {
      out += t[i + 1] == '&' ? "&" : "_";
      if (t[i + 1] == '&') ++i;
    } else if (t[i] == '_') {
      // GTK would read a single underscore as a mnemonic mark, so a literal one is doubled.
      out += "__";
    } else {
      out += t[i];
    }
  }
  return PLcp1252ToUtf8(out);
}

// The text for a frame's title, which takes no mnemonic marks: a single '&' is dropped and a pair
// gives one, so "&Sound && music" becomes "Sound & music".
std::string plainText(const PLdialogControl& c) {
  std::string out;
  for (size_t i = 0; i < c.text.size(); ++i) {
    if (c.text[i] == '&' && i + 1 < c.text.size()) ++i;
    out += c.text[i];
  }
  return PLcp1252ToUtf8(out);
}

// Serves push buttons, check boxes and radio buttons. Reporting the index rather than the id names
// the exact control. Changing a toggle button from code also emits "clicked", hence the test of
// syncing.
void onClicked(GtkWidget* widget, gpointer data) {
  auto* view = static_cast<PLdialogView*>(data);
  if (view->syncing) return;
  PLdialogUserClickAt(view->dialog, static_cast<size_t>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kIndexKey))));
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  PLdialogUserClose(static_cast<PLdialogView*>(data)->dialog);
  // Returning FALSE would let GTK destroy the window while the view still points to it.
  return TRUE;  // the dialog decides when it goes
}

// The window sees keys before the focused widget does: TRUE uses the key up, FALSE lets GTK pass
// it on.
gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
  auto* view = static_cast<PLdialogView*>(data);
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
      // On a push button Enter presses that button.
      GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
      // Check boxes and radio buttons are GtkButtons too, but toggle buttons; with the focus on
      // one of them Enter goes to the dialog as usual.
      if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
      PLdialogUserEnter(view->dialog);
      return TRUE;
    }
    case GDK_KEY_Escape:
      PLdialogUserEscape(view->dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

// Creates a control's widget without its content and connects its signals; PLdialogViewUpdate
// fills in text, state and visibility afterwards. Returns null for a kind that is not shown.
GtkWidget* makeWidget(PLdialogView* view, const PLdialogControl& c, size_t index) {
  GtkWidget* w = nullptr;
  switch (c.kind) {
    case PLcontrolKind::pushButton:
    case PLcontrolKind::defaultButton:
      w = gtk_button_new_with_mnemonic("");
      break;
    case PLcontrolKind::checkBox:
      w = gtk_check_button_new_with_mnemonic("");
      break;
    case PLcontrolKind::radioButton: {
      // A radio button of its own group with a hidden partner: the dialog,
      // not GTK, decides which buttons are checked, and none may be.
      GtkWidget* partner = gtk_radio_button_new(nullptr);
      // The partner is never put in a container, so the view takes ownership of it here and
      // releases it in PLdialogViewDestroy.
      g_object_ref_sink(partner);
      view->partners[index] = partner;
      w = gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(partner), "");
      break;
    }
    case PLcontrolKind::groupBox:
      w = gtk_frame_new("");
      break;
    case PLcontrolKind::text: {
      w = gtk_label_new("");
      u32 align = c.item.style & 0x3;
      // Style 1 centres the lines (0.5), 2 puts them at the right (1.0), and anything else starts
      // at the left.
      gtk_label_set_xalign(GTK_LABEL(w), align == PLssCenter ? 0.5f : align == PLssRight ? 1.0f : 0.0f);
      gtk_label_set_yalign(GTK_LABEL(w), 0.0f);
      // A control 100 units wide is held to 25 characters; below 4 units the quotient is 0 and the
      // limit becomes 1.
      gtk_label_set_line_wrap(GTK_LABEL(w), TRUE);
      // A fixed layout gives a child its natural width: a wrapping label's
      // would be its whole text on one line. It is held to the control's
      // width (a dialog unit is a quarter of an average character).
      gtk_label_set_max_width_chars(GTK_LABEL(w), std::max(1, c.item.cx / 4));
      break;
    }
    case PLcontrolKind::progress:
      w = gtk_progress_bar_new();
      break;
    case PLcontrolKind::picture:
      w = gtk_image_new();
      // Keeps the picture in the top left corner when the control is larger; GTK would centre it.
      gtk_widget_set_halign(w, GTK_ALIGN_START);
      gtk_widget_set_valign(w, GTK_ALIGN_START);
      break;
    case PLcontrolKind::edit:
      w = gtk_entry_new();
      g_signal_connect(w, "changed", G_CALLBACK(onEdited), view);
      break;
    case PLcontrolKind::listBox: {
      GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
      GtkWidget* tree = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
      // The tree view holds its own reference, so the store lives exactly as long as the view
      // needs it.
      g_object_unref(store);
      gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tree), FALSE);
      gtk_tree_view_append_column(GTK_TREE_VIEW(tree), gtk_tree_view_column_new_with_attributes(
                                                          "", gtk_cell_renderer_text_new(), "text", 0, nullptr));
      // Selection changes are signalled by the tree's selection object, double-clicks by the tree
      // itself.
      g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree)), "changed", G_CALLBACK(onListSelected), view);
      g_signal_connect(tree, "row-activated", G_CALLBACK(onRowActivated), view);
      w = scrolled(tree, index);
      break;
    }
    case PLcontrolKind::comboBox:
      w = gtk_combo_box_text_new();
      g_signal_connect(w, "changed", G_CALLBACK(onComboChanged), view);
      break;
    case PLcontrolKind::richText: {
      GtkWidget* text = gtk_text_view_new();
      gtk_text_view_set_editable(GTK_TEXT_VIEW(text), FALSE);
      gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(text), FALSE);
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_WORD);
      w = scrolled(text, index);
      break;
    }
    case PLcontrolKind::other:
      // Returns before the index and signals are attached, since there is no object to carry them.
      return nullptr;  // no widget for classes these dialogs do not use
  }
  g_object_set_data(G_OBJECT(w), kIndexKey, GINT_TO_POINTER(static_cast<int>(index)));
  // Check and radio buttons derive from GtkButton, so this one test covers them as well.
  if (GTK_IS_BUTTON(w)) g_signal_connect(w, "clicked", G_CALLBACK(onClicked), view);
  // GTK accepts a widget as the window's default only if it has this property, so it is set before
  // PLdialogViewCreate asks for that.
  if (c.kind == PLcontrolKind::defaultButton) gtk_widget_set_can_default(w, TRUE);
  return w;
}

// A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY. Multiplying first
// keeps the fraction: 50 units at baseX 6 give 300 / 4 = 75 pixels, where 6 / 4 first would give
// 50.
int pixelsX(const PLdialogView* v, int units) { return units * v->baseX / 4; }
int pixelsY(const PLdialogView* v, int units) { return units * v->baseY / 8; }

}  // namespace

// The state is -1 before the first call, then 0 or 1 for good, so a display that appears later is
// not noticed.
bool PLgtkReady() {
  static int state = -1;
  if (state < 0) {
    state = 0;
    if (PLdisplayAvailable()) {
      // The program's own locale stays "C": GTK would otherwise switch the
      // number formats of the whole process.
      gtk_disable_setlocale();
      // gtk_init_check reports failure, whereas gtk_init would end the program. The locale call
      // above works only before initialisation.
      state = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
  }
  return state == 1;
}

// Builds the complete window but leaves it hidden until PLdialogViewSetShown. The view keeps the
// dialog's pointer, so the dialog must stay at its address while the view exists.
PLdialogView* PLdialogViewCreate(PLdialog* d) {
  if (!PLgtkReady()) return nullptr;
  auto* view = new PLdialogView{d, gtk_window_new(GTK_WINDOW_TOPLEVEL), {}, {}, 0, 0};
  GtkWindow* window = GTK_WINDOW(view->window);
  // The class sets the font size, so it has to be in place before the text below is measured.
  gtk_style_context_add_class(gtk_widget_get_style_context(view->window), styleClassFor(d->desc.pointSize).c_str());
  gtk_window_set_title(window, PLcp1252ToUtf8(d->desc.caption).c_str());
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_modal(window, d->modal);
  gtk_window_set_type_hint(window, (d->desc.exStyle & PLwsExToolWindow) ? GDK_WINDOW_TYPE_HINT_UTILITY
                                                                         : GDK_WINDOW_TYPE_HINT_DIALOG);
  g_signal_connect(view->window, "delete-event", G_CALLBACK(onDelete), view);
  g_signal_connect(view->window, "key-press-event", G_CALLBACK(onKey), view);

  // Base units as the dialog's font gives them: the average width of the
  // letters and the height of a line.
  PangoLayout* layout = gtk_widget_create_pango_layout(view->window, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  // The sample has 52 letters, so width / 26 is the width of two, and adding 1 before halving
  // rounds: 338 pixels give 13, then 14 / 2 = 7. The lower limit of 1 keeps the layout from
  // collapsing to nothing.
  view->baseX = std::max(1, (width / 26 + 1) / 2);
  view->baseY = std::max(1, height);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, pixelsX(view, d->desc.cx), pixelsY(view, d->desc.cy));
  gtk_container_add(GTK_CONTAINER(view->window), fixed);
  gtk_widget_show(fixed);
  // Sized before the loop because makeWidget stores partners by index.
  view->widgets.assign(d->controls.size(), nullptr);
  view->partners.assign(d->controls.size(), nullptr);
  for (size_t i = 0; i < d->controls.size(); ++i) {
    const PLdialogControl& c = d->controls[i];
    GtkWidget* w = makeWidget(view, c, i);
    if (w == nullptr) continue;
    view->widgets[i] = w;
    // A drop-down list's height in a template includes its open list.
    int height = c.kind == PLcontrolKind::comboBox ? std::min<int>(c.item.cy, 14) : c.item.cy;
    // For example, a drop-down list given as 80 units high is laid out as 14, which is 28 pixels
    // at baseY 16.
    gtk_widget_set_size_request(w, pixelsX(view, c.item.cx), pixelsY(view, height));
    // The container takes over the new widget's floating reference; from here on the widget lives
    // and dies with the window.
    gtk_fixed_put(GTK_FIXED(fixed), w, pixelsX(view, c.item.x), pixelsY(view, c.item.y));
    if (c.kind == PLcontrolKind::defaultButton) {
      // The default button starts with the focus, so that Enter is its click.
      gtk_window_set_default(window, w);
      gtk_window_set_focus(window, w);
    }
    // Widgets start hidden, so this call is also what makes a visible control appear. It finds the
    // widget through view->widgets, which must be set by now.
    PLdialogViewUpdate(view, *d, i);
  }
  return view;
}

// Accepts null, as a dialog without a display has no view. The window goes first, because its
// handlers hold the view pointer. Timers refer to the dialog, not the view, and are stopped
// separately.
void PLdialogViewDestroy(PLdialogView* view) {
  if (view == nullptr) return;
  gtk_widget_destroy(view->window);
  for (GtkWidget* partner : view->partners)
    if (partner) g_object_unref(partner);
  delete view;
}

// Copies one control's whole state to its widget, whatever part of it changed. The index must be
// valid for the view, and controls without a widget are skipped.
void PLdialogViewUpdate(PLdialogView* view, const PLdialog& d, size_t index) {
  GtkWidget* w = view->widgets[index];
  if (w == nullptr) return;
  const PLdialogControl& c = d.controls[index];
  ++view->syncing;
  gtk_widget_set_visible(w, c.visible);
  gtk_widget_set_sensitive(w, c.enabled);
  switch (c.kind) {
    case PLcontrolKind::pushButton:
    case PLcontrolKind::defaultButton:
      gtk_button_set_label(GTK_BUTTON(w), labelText(c).c_str());
      break;
    case PLcontrolKind::checkBox:
      gtk_button_set_label(GTK_BUTTON(w), labelText(c).c_str());
      // The indeterminate look is a separate flag in GTK, so that state shows as inconsistent and
      // not active.
      gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(w), c.check == PLbstIndeterminate);
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), c.check == PLbstChecked);
      break;
    case PLcontrolKind::radioButton:
      gtk_button_set_label(GTK_BUTTON(w), labelText(c).c_str());
      // A GTK radio button cannot simply be switched off, since its group keeps one member active.
      // Activating the hidden partner is what unchecks the visible button.
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.check ? w : view->partners[index]), TRUE);
      break;
    case PLcontrolKind::groupBox:
      gtk_frame_set_label(GTK_FRAME(w), plainText(c).c_str());
      break;
    case PLcontrolKind::text:
      if (c.mnemonics) {
        gtk_label_set_text_with_mnemonic(GTK_LABEL(w), labelText(c).c_str());
      } else {
        gtk_label_set_text(GTK_LABEL(w), labelText(c).c_str());
      }
      break;
    case PLcontrolKind::progress: {
      double span = static_cast<double>(c.rangeMax) - c.rangeMin;
      // Position 30 in a range of 20 to 60 gives 10 / 40 = 0.25. An empty or reversed range shows
      // an empty bar instead of dividing by zero.
      double fraction = span > 0 ? (c.position - c.rangeMin) / span : 0.0;
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w), fraction);
      break;
    }
    case PLcontrolKind::picture: {
      if (c.picture.empty()) {
        gtk_image_clear(GTK_IMAGE(w));
        break;
      }
      GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, c.pictureWidth, c.pictureHeight);
      guchar* row = gdk_pixbuf_get_pixels(pixbuf);
      // Rows in a pixbuf may be padded, so each step is the stride and not 3 bytes times the
      // width.
      int stride = gdk_pixbuf_get_rowstride(pixbuf);
      for (i32 y = 0; y < c.pictureHeight; ++y, row += stride)
        for (i32 x = 0; x < c.pictureWidth; ++x) {
          u32 p = c.picture[static_cast<size_t>(y) * static_cast<size_t>(c.pictureWidth) + static_cast<size_t>(x)];
          // The casts keep the low byte: 0x336699 is stored as 0x33, 0x66, 0x99.
          row[3 * x] = static_cast<guchar>(p >> 16);
          row[3 * x + 1] = static_cast<guchar>(p >> 8);
          row[3 * x + 2] = static_cast<guchar>(p);
        }
      gtk_image_set_from_pixbuf(GTK_IMAGE(w), pixbuf);
      // The image holds its own reference to the pixels.
      g_object_unref(pixbuf);
      break;
    }
    case PLcontrolKind::edit:
      // Setting an entry's text moves its cursor, so equal text is left alone; otherwise an update
      // during typing would disturb the user.
      if (PLutf8ToCp1252(gtk_entry_get_text(GTK_ENTRY(w))) != c.text)
        gtk_entry_set_text(GTK_ENTRY(w), PLcp1252ToUtf8(c.text).c_str());
      break;
    case PLcontrolKind::listBox: {
      GtkTreeView* tree = GTK_TREE_VIEW(inner(w));
      GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(tree));
      // The list is rebuilt from the dialog's items, which also loses GTK's selection, so the
      // selection is set again after the rows exist.
      gtk_list_store_clear(store);
      for (const PLlistItem& item : c.items) {
        GtkTreeIter iter;
        gtk_list_store_append(store, &iter);
        gtk_list_store_set(store, &iter, 0, PLcp1252ToUtf8(item.text).c_str(), -1);
      }
      GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
      if (c.selection >= 0) {
        // The -1 here ends the list of indices; it is not a row.
        GtkTreePath* path = gtk_tree_path_new_from_indices(c.selection, -1);
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
      } else {
        gtk_tree_selection_unselect_all(selection);
      }
      break;
    }
    case PLcontrolKind::comboBox:
      gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(w));
      for (const PLlistItem& item : c.items)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w), PLcp1252ToUtf8(item.text).c_str());
      // GTK also uses -1 for no active row, so the dialog's selection passes through unchanged.
      gtk_combo_box_set_active(GTK_COMBO_BOX(w), c.selection);
      break;
    case PLcontrolKind::richText: {
      GtkTextView* text = GTK_TEXT_VIEW(inner(w));
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(text), PLcp1252ToUtf8(c.text).c_str(), -1);
      // With no stops given, the view keeps the tabs it has.
      if (!c.tabStops.empty()) {
        // TRUE makes the positions pixels rather than Pango units, as the dialog stores them.
        PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(c.tabStops.size()), TRUE);
        for (size_t i = 0; i < c.tabStops.size(); ++i)
          pango_tab_array_set_tab(tabs, static_cast<gint>(i), PANGO_TAB_LEFT, c.tabStops[i]);
        gtk_text_view_set_tabs(text, tabs);
        // The text view has made its own copy of the array.
        pango_tab_array_free(tabs);
      }
      break;
    }
    case PLcontrolKind::other:
      break;
  }
  // Every case must leave by break: a return inside the switch would keep syncing raised and
  // silence the handlers for good.
  --view->syncing;
}

void PLdialogViewSetCaption(PLdialogView* view, const std::string& caption) {
  gtk_window_set_title(GTK_WINDOW(view->window), PLcp1252ToUtf8(caption).c_str());
}

void PLdialogViewSetShown(PLdialogView* view, bool shown) {
  if (shown) {
    gtk_window_present(GTK_WINDOW(view->window));
  } else {
    gtk_widget_hide(view->window);
  }
  // Handles the waiting events at once, as a modeless dialog may have no main loop running to do
  // it. Handlers can run in here, so the view is not used afterwards.
  PLdialogViewFlush();
}

// Overwrites timer.source, so a timer that already runs must be stopped first or its source can no
// longer be removed.
void PLdialogViewStartTimer(PLdialogView* view, PLdialogTimer& timer) {
  auto* target = new TimerTarget{view->dialog, timer.id};
  timer.source = g_timeout_add_full(G_PRIORITY_DEFAULT, timer.ms, onTimer, target,
                                    [](gpointer data) { delete static_cast<TimerTarget*>(data); });
}

void PLdialogViewStopTimer(PLdialogTimer& timer) {
  // Removing the source also deletes its TimerTarget. Source 0 means no timer, and clearing the
  // field makes a second stop harmless.
  if (timer.source) g_source_remove(timer.source);
  timer.source = 0;
}

// Each iteration waits for an event and runs its handlers; clicks, keys and timer ticks reach the
// dialog from there, and one of them has to set ended. The flag is tested first, so a dialog that
// has already ended does not wait.
void PLdialogViewRunModal(PLdialogView*, const PLdialog& d) {
  while (!d.ended) gtk_main_iteration();
}

// Works through the events already waiting without blocking for new ones. A user's click may be
// among them, so a dialog procedure can run before this returns.
void PLdialogViewFlush() {
  if (!PLgtkReady()) return;
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}
