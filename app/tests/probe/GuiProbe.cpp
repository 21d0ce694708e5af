// The GUI tests' probe on the test's own X display: waits for one of Shelfwright's top-level
// windows by its title, reports its client size, keeps a screenshot of it as the screen shows
// it as a PNG, reports chosen pixels, presses where asked as a user would (through the X
// server's test extension) and asks the window manager's way to close it (WM_DELETE_WINDOW),
// as a user's click on the close box does.
#include "app/tests/probe/XWindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Quillmark::XWindowSearch::findWindow;

void appendChunk(std::string& out, const char* type, const std::string& data)
{
	auto be32 = [&](uint32_t value) {
		for(int shift = 24; shift >= 0; shift -= 8)
			out.push_back(char((value >> shift) & 0xFF));
	};
	be32(uint32_t(data.size()));
	std::string body = std::string(type, 4) + data;
	out += body;
	be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

bool writePng(const std::string& path, XImage* image, int width, int height)
{
	std::string raw;
	for(int y = 0; y < height; y++)
	{
		raw.push_back(0);
		for(int x = 0; x < width; x++)
		{
			unsigned long pixel = XGetPixel(image, x, y);
			raw.push_back(char((pixel >> 16) & 0xFF));
			raw.push_back(char((pixel >> 8) & 0xFF));
			raw.push_back(char(pixel & 0xFF));
		}
	}
	uLongf size = compressBound(uLong(raw.size()));
	std::string packed(size, '\0');
	if(compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size())) != Z_OK)
		return false;
	packed.resize(size);
	std::string header;
	for(uint32_t value : {uint32_t(width), uint32_t(height)})
		for(int shift = 24; shift >= 0; shift -= 8)
			header.push_back(char((value >> shift) & 0xFF));
	header += std::string("\x08\x02\x00\x00\x00", 5);
	std::string png("\x89PNG\r\n\x1a\n", 8);
	appendChunk(png, "IHDR", header);
	appendChunk(png, "IDAT", packed);
	appendChunk(png, "IEND", std::string());
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return false;
	const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
	return std::fclose(file) == 0 && written;
}

// Negative coordinates count from the window's right or bottom edge (-1 is the last pixel), so
// that buttons kept at a corner are found whatever size the window has.
void pointAt(Display* display, Window window, int x, int y)
{
	XWindowAttributes attributes;
	if(XGetWindowAttributes(display, window, &attributes))
	{
		if(x < 0)
			x += attributes.width;
		if(y < 0)
			y += attributes.height;
	}
	int rootX = 0, rootY = 0;
	Window child = 0;
	XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
	XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
	XFlush(display);
}

void clickAt(Display* display, Window window, int x, int y)
{
	pointAt(display, window, x, y);
	XTestFakeButtonEvent(display, 1, True, CurrentTime);
	XTestFakeButtonEvent(display, 1, False, 20);
	XFlush(display);
}

// A click with a modifier key ("ctrl", "alt", "shift") held around it.
void clickWith(Display* display, Window window, const std::string& modifier, int x, int y)
{
	KeyCode held = XKeysymToKeycode(display, modifier == "ctrl" ? XK_Control_L : modifier == "alt" ? XK_Alt_L : XK_Shift_L);
	XTestFakeKeyEvent(display, held, True, CurrentTime);
	XFlush(display);
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	clickAt(display, window, x, y);
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	XTestFakeKeyEvent(display, held, False, CurrentTime);
	XFlush(display);
}

// A key with the modifiers held around it; a symbol that lies on the shifted level of its key
// (capitals, "_") gets Shift as well.
void pressKey(Display* display, KeySym symbol, const std::vector<KeySym>& modifiers = {})
{
	KeyCode code = XKeysymToKeycode(display, symbol);
	if(!code)
		return;
	std::vector<KeyCode> held;
	for(KeySym modifier : modifiers)
		held.push_back(XKeysymToKeycode(display, modifier));
	if(XkbKeycodeToKeysym(display, code, 0, 0) != symbol && XkbKeycodeToKeysym(display, code, 0, 1) == symbol)
		held.push_back(XKeysymToKeycode(display, XK_Shift_L));
	for(KeyCode modifier : held)
		XTestFakeKeyEvent(display, modifier, True, CurrentTime);
	XTestFakeKeyEvent(display, code, True, CurrentTime);
	XTestFakeKeyEvent(display, code, False, CurrentTime);
	for(auto at = held.rbegin(); at != held.rend(); ++at)
		XTestFakeKeyEvent(display, *at, False, CurrentTime);
	XFlush(display);
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Waits until the keyboard's focus is in the window (a minute at most): a key faked before the
// window manager has given it the focus goes to nobody, which a busy machine makes likely for
// a key pressed as soon as the window shows.
void waitForFocus(Display* display, Window window)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	for(;;)
	{
		Window focus = 0;
		int revert = 0;
		XGetInputFocus(display, &focus, &revert);
		// The focus may lie on one of the window's own inner windows.
		for(Window at = focus; at != 0 && at != PointerRoot;)
		{
			if(at == window)
				return;
			Window root = 0, parent = 0;
			Window* children = nullptr;
			unsigned int count = 0;
			if(!XQueryTree(display, at, &root, &parent, &children, &count))
				break;
			if(children)
				XFree(children);
			at = parent == root ? 0 : parent;
		}
		if(std::chrono::steady_clock::now() > deadline)
			return;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

// "ctrl+l", "Return", "Escape": the modifiers before the last "+", then a key symbol's name.
void pressNamedKey(Display* display, const std::string& name)
{
	std::vector<KeySym> modifiers;
	size_t start = 0;
	for(size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size(); plus = name.find('+', start))
	{
		const std::string modifier = name.substr(start, plus - start);
		modifiers.push_back(modifier == "ctrl" ? XK_Control_L : modifier == "alt" ? XK_Alt_L : XK_Shift_L);
		start = plus + 1;
	}
	pressKey(display, XStringToKeysym(name.substr(start).c_str()), modifiers);
}

// Each character as the key that makes it (Latin-1 characters name their key symbols).
void typeText(Display* display, const std::string& text)
{
	for(unsigned char character : text)
		pressKey(display, KeySym(character));
}

// Waits until the window's size is no longer the one it had before, so that the next step sees
// what the window manager did (a minute at most: a size that never changes).
void waitForSizeChange(Display* display, Window window, const XWindowAttributes& before)
{
	const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	XWindowAttributes now = before;
	while(XGetWindowAttributes(display, window, &now) && now.width == before.width && now.height == before.height &&
	      std::chrono::steady_clock::now() < until)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The window manager resizes the window as it would for a user's drag of its border (keeping
// it within its size limits); the probe waits until the size has changed.
void resizeWindow(Display* display, Window window, int width, int height)
{
	XWindowAttributes before{};
	XGetWindowAttributes(display, window, &before);
	XResizeWindow(display, window, unsigned(width), unsigned(height));
	XFlush(display);
	waitForSizeChange(display, window, before);
}

// Maximises (or restores) the window through the window manager, as its title bar's button does,
// and waits until the window's size has changed.
void setMaximized(Display* display, Window window, bool on)
{
	XWindowAttributes before{};
	XGetWindowAttributes(display, window, &before);
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = on ? 1 : 0;
	event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
	event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
	event.xclient.data.l[3] = 1;
	XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
	XFlush(display);
	waitForSizeChange(display, window, before);
}

void askToClose(Display* display, Window window)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, window, False, NoEventMask, &event);
	XFlush(display);
}

// "--until-not X Y RRGGBB" or "--until X Y RRGGBB" (before the other options, at most one of
// them): the screenshot waits (a minute at most) until that pixel shows another colour, or
// that colour, so that a state the program shows only for a moment is caught. False when the
// pixel never did.
bool waitForPixel(Display* display, Window window, int argc, char** argv)
{
	for(int i = 3; i + 3 < argc; i++)
	{
		const std::string option = argv[i];
		if(option != "--until-not" && option != "--until")
			continue;
		const bool wantsIt = option == "--until";
		// Negative coordinates count from the right or bottom edge, as those of --pixel.
		XWindowAttributes attributes;
		XGetWindowAttributes(display, window, &attributes);
		int x = std::atoi(argv[i + 1]);
		int y = std::atoi(argv[i + 2]);
		if(x < 0)
			x += attributes.width;
		if(y < 0)
			y += attributes.height;
		const unsigned long colour = std::strtoul(argv[i + 3], nullptr, 16);
		const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while(std::chrono::steady_clock::now() < until)
		{
			if(XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap))
			{
				const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
				XDestroyImage(image);
				if((pixel == colour) == wantsIt)
					return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return false;
	}
	return true;
}

// "icon W H ARGB": the size of the window's first _NET_WM_ICON picture and the colour at its
// centre; "icon none" when the window names none.
void printIcon(Display* display, Window window)
{
	Atom type = 0;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
	if(XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
	       Success ||
	   !data || format != 32 || count < 2)
	{
		std::printf("icon none\n");
		if(data)
			XFree(data);
		return;
	}
	// Format 32 comes as longs: width, height, then the pixels row by row.
	const auto* values = reinterpret_cast<const unsigned long*>(data);
	const unsigned long width = values[0], height = values[1];
	const unsigned long centre = 2 + (height / 2) * width + width / 2;
	std::printf("icon %lu %lu %08lX\n", width, height, centre < count ? values[centre] & 0xFFFFFFFF : 0);
	XFree(data);
}

// The window as a user sees it: the screen's pixels over its area, so that a window above it
// (a tooltip, a popup) shows in the picture. The X server leaves the covered parts of a
// window's own image undefined (Xvfb gives black). A window that is not wholly on the screen
// gives its own image.
XImage* captureAsShown(Display* display, Window window, const XWindowAttributes& attributes)
{
	int rootX = 0, rootY = 0;
	Window child = 0;
	XWindowAttributes screen{};
	const Window root = DefaultRootWindow(display);
	if(XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child) &&
	   XGetWindowAttributes(display, root, &screen) && rootX >= 0 && rootY >= 0 &&
	   rootX + attributes.width <= screen.width && rootY + attributes.height <= screen.height)
		return XGetImage(display, root, rootX, rootY, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
	return XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
}

void printPlace(Display* display, Window window)
{
	int rootX = 0, rootY = 0;
	Window child = 0;
	XWindowAttributes screen{};
	const Window root = DefaultRootWindow(display);
	XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child);
	XGetWindowAttributes(display, root, &screen);
	std::printf("place %d %d %d %d\n", rootX, rootY, screen.width, screen.height);
}

bool hasOption(int argc, char** argv, const char* name)
{
	for(int i = 3; i < argc; i++)
		if(std::strcmp(argv[i], name) == 0)
			return true;
	return false;
}

} // namespace

// probe <window name> <screenshot.png> [options]: prints "size W H" and exits 0 once the window
// was handled; 1 when it did not appear within a minute. After the screenshot, in this order:
//   --until-not X Y RRGGBB   takes the screenshot only once that pixel has changed from that
//                 colour (exit 5 when it did not within a minute)
//   --until X Y RRGGBB   takes it only once that pixel shows that colour (exit 5 likewise);
//                 negative coordinates of both count from the right or bottom edge
//   --at-once     skips the moment given to the first drawing, for a window drawn long before
//   --pixel X Y   prints "pixel X Y RRGGBB" of the screenshot (repeatable; negative coordinates
//                 count from the right or bottom edge, as those of --click)
//   --click X Y   presses and releases the first button there (window coordinates; negative
//                 ones count from the right or bottom edge)
//   --click-with MODIFIER X Y   the same with "ctrl", "alt" or "shift" held
//   --hover X Y   moves the pointer there (window coordinates as those of --click)
//   --escape      presses Escape
//   --key NAME    presses a key by its key symbol's name, with "ctrl+", "alt+", "shift+" before
//   --type TEXT   types the text key by key
//   --resize W H  asks the window manager for that client size (waits for a change, two seconds
//                 at most)
//   --maximize, --restore   maximises the window or gives it its former size, through the
//                 window manager
//   --wait MS     lets the program take its time (milliseconds) before the next step
//   --icon        prints "icon W H AARRGGBB" of the window's icon (its centre), or "icon none"
//   --place       prints "place X Y SW SH": where the window's client area lies on the screen,
//                 and the screen's size
//   --keep        leaves the window open (else it is asked to close)
//   --gone        waits (a minute at most) until the window has gone; exit 4 when it stays
int main(int argc, char** argv)
{
	if(argc < 3)
		return 2;
	Display* display = XOpenDisplay(nullptr);
	if(!display)
		return 3;
	// A window that goes while the tree is walked is no failure: it is simply not found.
	XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
	Window window = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	while(!(window = findWindow(display, DefaultRootWindow(display), argv[1])))
	{
		if(std::chrono::steady_clock::now() > deadline)
		{
			XCloseDisplay(display);
			return 1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	// The first drawing has a moment to arrive.
	if(!hasOption(argc, argv, "--at-once"))
		std::this_thread::sleep_for(std::chrono::milliseconds(1500));
	if(!waitForPixel(display, window, argc, argv))
	{
		XCloseDisplay(display);
		return 5;
	}
	XWindowAttributes attributes;
	XGetWindowAttributes(display, window, &attributes);
	std::printf("size %d %d\n", attributes.width, attributes.height);
	XImage* image = captureAsShown(display, window, attributes);
	if(image)
		writePng(argv[2], image, attributes.width, attributes.height);
	bool keep = false;
	bool waitGone = false;
	for(int i = 3; i < argc; i++)
	{
		const std::string option = argv[i];
		if(option == "--pixel" && i + 2 < argc)
		{
			const int givenX = std::atoi(argv[i + 1]);
			const int givenY = std::atoi(argv[i + 2]);
			i += 2;
			const int x = givenX < 0 ? givenX + attributes.width : givenX;
			const int y = givenY < 0 ? givenY + attributes.height : givenY;
			unsigned long pixel = image && x >= 0 && y >= 0 && x < attributes.width && y < attributes.height ? XGetPixel(image, x, y) : 0;
			std::printf("pixel %d %d %06lX\n", givenX, givenY, pixel & 0xFFFFFF);
		}
		else if(option == "--click" && i + 2 < argc)
		{
			clickAt(display, window, std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
			i += 2;
		}
		else if(option == "--hover" && i + 2 < argc)
		{
			pointAt(display, window, std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
			i += 2;
		}
		else if(option == "--click-with" && i + 3 < argc)
		{
			clickWith(display, window, argv[i + 1], std::atoi(argv[i + 2]), std::atoi(argv[i + 3]));
			i += 3;
		}
		else if((option == "--until-not" || option == "--until") && i + 3 < argc)
			i += 3;
		else if(option == "--escape")
		{
			waitForFocus(display, window);
			pressKey(display, XK_Escape);
		}
		else if(option == "--key" && i + 1 < argc)
		{
			waitForFocus(display, window);
			pressNamedKey(display, argv[++i]);
		}
		else if(option == "--type" && i + 1 < argc)
		{
			waitForFocus(display, window);
			typeText(display, argv[++i]);
		}
		else if(option == "--resize" && i + 2 < argc)
		{
			resizeWindow(display, window, std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
			i += 2;
		}
		else if(option == "--maximize" || option == "--restore")
			setMaximized(display, window, option == "--maximize");
		else if(option == "--wait" && i + 1 < argc)
			std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
		else if(option == "--icon")
			printIcon(display, window);
		else if(option == "--place")
			printPlace(display, window);
		else if(option == "--keep")
			keep = true;
		else if(option == "--gone")
			waitGone = true;
	}
	std::fflush(stdout);
	if(image)
		XDestroyImage(image);
	if(!keep)
		askToClose(display, window);
	int status = 0;
	if(waitGone)
	{
		const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while(findWindow(display, DefaultRootWindow(display), argv[1]))
		{
			if(std::chrono::steady_clock::now() > until)
			{
				status = 4;
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
	}
	XCloseDisplay(display);
	return status;
}
