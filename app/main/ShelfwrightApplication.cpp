// The application module's entry: the program hands it every run that needs more than its lists.
#include "app/AppMain.h"

extern "C" __attribute__((visibility("default"))) int shelfwrightRunApplication()
{
	return Quillmark::WQD::AppMain();
}
