// The Shelfwright program.
#include "app/AppMain.h"
#include "app/ProgramEntry.h"
#include "core/System.h"

int main()
{
	Quillmark::WQD::raiseProcessLimits();
	Quillmark::System::installCommandLine();
	return Quillmark::WQD::AppMain();
}
