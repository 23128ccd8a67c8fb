/*
 * Shows one full-screen GTK window whose picture comes from the caller's painter. Opening stores
 * the painter and connects the handlers; drawing calls it when the size changes, and closing only
 * sets a flag. All of them share one global, so the caller must keep pumping to have events
 * handled and to learn of the close.
 */
#include "platform/video/backdrop_window.h"

#include <gtk/gtk.h>

#include "platform/dialog/dialog_internal.h"
#include "platform/system/text_encoding.h"

namespace {

struct Backdrop {
  GtkWidget* window = nullptr;
  PLbackdropPainter painter;
  std::vector<u32> pixels;
  int width = 0, height = 0;
  bool closed = false;
};

Backdrop g_backdrop;

gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
  Backdrop& b = g_backdrop;
  int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
  if (w <= 0 || h <= 0) return TRUE;
  // The picture is kept between draws, so uncovering the window costs no new painting; the first
  // draw always paints, as the stored size starts at 0.
  if (w != b.width || h != b.height) {
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    b.painter(w, h, b.pixels);
  }
  // Cairo's RGB24 is a native 32-bit word 0x00RRGGBB, as the pixels are.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(b.pixels.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  // The surface only borrows the pixels, so it is released here while the vector lives on.
  cairo_surface_destroy(surface);
  return TRUE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer) {
  g_backdrop.closed = true;
  // TRUE keeps GTK from destroying the window, so the stored pointer stays valid after the user
  // closes it.
  return TRUE;
}

}  // namespace

bool PLbackdropOpen(const char* title, PLbackdropPainter painter) {
  if (!PLgtkReady() || g_backdrop.window) return false;
  // The painter runs later, from the draw handler, so whatever it captures must outlive this call.
  g_backdrop.painter = std::move(painter);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_backdrop.window = window;
  gtk_window_set_title(GTK_WINDOW(window), PLcp1252ToUtf8(title ? title : "").c_str());
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  GdkRectangle screen{0, 0, 800, 600};
  // A display may name no primary monitor; then the first one is used, and without that 800 x 600
  // at the origin.
  if (GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default()))
    gdk_monitor_get_geometry(monitor, &screen);
  else if (GdkMonitor* first = gdk_display_get_monitor(gdk_display_get_default(), 0))
    gdk_monitor_get_geometry(first, &screen);
  gtk_window_set_default_size(GTK_WINDOW(window), screen.width, screen.height);
  gtk_window_move(GTK_WINDOW(window), screen.x, screen.y);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(area, "draw", G_CALLBACK(onDraw), nullptr);
  g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), nullptr);
  gtk_widget_show_all(window);
  gtk_window_fullscreen(GTK_WINDOW(window));
  PLdialogViewFlush();
  return true;
}

void PLbackdropShow(bool show) {
  if (!g_backdrop.window) return;
  gtk_widget_set_visible(g_backdrop.window, show);
  PLdialogViewFlush();
}

bool PLbackdropPump() {
  if (g_backdrop.window) PLdialogViewFlush();
  return !g_backdrop.closed;
}
