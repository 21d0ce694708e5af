// Fontconfig keeps the caches of its font look-ups until the process ends (the graphics
// library, librsvg and the skin's text all lay out text through it); the leak checker would
// take them for leaks. Linked into every fuzz program.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig.so\n";
}
