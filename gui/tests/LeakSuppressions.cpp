// Fontconfig keeps the caches of its font look-ups (a family the app fonts do not hold is
// searched among the system's) until the process ends; the leak checker takes them for leaks.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig.so\n";
}
