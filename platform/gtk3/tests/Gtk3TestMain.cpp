#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// GTK starts once per process: the tests share one display, which they skip without.
int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	Quillmark::Gtk3Testing::startDisplay();
	return RUN_ALL_TESTS();
}
