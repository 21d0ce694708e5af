// The window benchmark's baseline: the least a GTK 3 program does to show the same content as
// the program's window. It walks the maker's content folders under SHELFWRIGHT_ROOT and HOME,
// reads every container's header as the minimal reader does (open, read, close), fills a list
// store with one row per container and shows it in a tree view. When the tree view has painted
// its rows the first time, it prints how many containers it read and ends: the benchmark's
// clock stops at that line, so that it can also tell a program that found nothing from a fast one.
// With "--stay" its window stays up after that line: the idle GTK window that the idle window's
// wake-ups are weighed against.
#include "bench/ContainerWalk.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Shown
{
	size_t rows = 0;
	bool said = false;
	// "--stay": the window stays up after the line, an idle GTK window until it is ended.
	bool stays = false;
};

// Runs after the tree view has drawn: its rows are in the window's frame from here on.
gboolean afterDraw(GtkWidget*, cairo_t*, gpointer data)
{
	auto* shown = static_cast<Shown*>(data);
	if(!shown->said)
	{
		shown->said = true;
		std::printf("%zu\n", shown->rows);
		std::fflush(stdout);
		if(!shown->stays)
			gtk_main_quit();
	}
	return FALSE;
}

} // namespace

int main(int argc, char** argv)
{
	gtk_init(&argc, &argv);
	std::vector<std::string> names;
	for(const char* base : {std::getenv("SHELFWRIGHT_ROOT"), std::getenv("HOME")})
		if(base && *base)
			Quillmark::Bench::readContainersBelow(std::string(base) + "/Library/Application Support/Quillmark/Rodarid",
			                                      [&names](const std::string& path) { names.push_back(path); });
	// Sorted by name, as the program's list is.
	std::sort(names.begin(), names.end());
	GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
	for(const std::string& path : names)
	{
		const size_t slash = path.rfind('/');
		gtk_list_store_insert_with_values(store, nullptr, -1, 0, path.c_str() + slash + 1, -1);
	}
	GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	gtk_window_set_title(GTK_WINDOW(window), "Plain list");
	gtk_window_set_default_size(GTK_WINDOW(window), 1000, 700);
	GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
	GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
	g_object_unref(store);
	gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, "Container", gtk_cell_renderer_text_new(), "text", 0,
	                                            nullptr);
	gtk_container_add(GTK_CONTAINER(scroll), view);
	gtk_container_add(GTK_CONTAINER(window), scroll);
	Shown shown;
	shown.rows = names.size();
	shown.stays = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
	g_signal_connect_after(view, "draw", G_CALLBACK(afterDraw), &shown);
	const gulong closed = g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
	gtk_widget_show_all(window);
	gtk_main();
	if(shown.said)
	{
		g_signal_handler_disconnect(window, closed);
		gtk_widget_destroy(window);
	}
	return shown.said ? 0 : 1;
}
