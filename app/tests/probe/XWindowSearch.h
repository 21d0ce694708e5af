#pragma once
// Finds a shown top window by its title on an X display, for the programs that look at the
// program's window from outside it (the tests' probe, the window benchmark).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace Quillmark::XWindowSearch {

inline bool hasName(Display* display, Window window, const char* wanted)
{
	char* name = nullptr;
	bool match = false;
	if(XFetchName(display, window, &name) && name)
	{
		match = std::strcmp(name, wanted) == 0;
		XFree(name);
	}
	return match;
}

// The first viewable window below the parent with that title, depth first; 0 when none is.
inline Window findWindow(Display* display, Window parent, const char* wanted)
{
	Window root = 0, up = 0;
	Window* children = nullptr;
	unsigned int count = 0;
	if(!XQueryTree(display, parent, &root, &up, &children, &count))
		return 0;
	Window found = 0;
	for(unsigned int i = 0; i < count && !found; i++)
	{
		XWindowAttributes attributes;
		if(XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
		   hasName(display, children[i], wanted))
			found = children[i];
		else
			found = findWindow(display, children[i], wanted);
	}
	if(children)
		XFree(children);
	return found;
}

} // namespace Quillmark::XWindowSearch
