#pragma once
// The Key Commands dialog's test skin, shared by the headless tests and the GTK platform's.

#include "base/Types.h"

namespace Quillmark::WindowTesting::KeyCommandsDialogTesting {

// Every value of the dialog bound by a control, the three views and a small keyboard.
inline const char8* fullSkin()
{
	return "<skin><templates>"
	       "<template name='KeyCommands' title='Key Commands' id='keycommand-dialog' size='0,0,640,560'>"
	       "<switch name='resetAll' size='0,0,20,20'/><switch name='clearAll' size='20,0,20,20'/>"
	       "<switch name='showMacros' size='40,0,20,20'/><switch name='showKeyBoard' size='60,0,20,20'/>"
	       "<switch name='newMacro' size='80,0,20,20'/><switch name='runMacro' size='100,0,20,20'/>"
	       "<switch name='duplicateMacro' size='120,0,20,20'/><switch name='deleteMacro' size='140,0,20,20'/>"
	       "<switch name='removeFromMacro' size='160,0,20,20'/><switch name='addToMacro' size='180,0,20,20'/>"
	       "<switch name='moveCommandUpInMacro' size='200,0,20,20'/>"
	       "<switch name='moveCommandDownInMacro' size='220,0,20,20'/>"
	       "<switch name='expandAll' size='240,0,20,20'/><switch name='collapseAll' size='260,0,20,20'/>"
	       "<switch name='storageFilter' size='280,0,20,20'/><switch name='storeAlternateSet' size='300,0,20,20'/>"
	       "<switch name='deleteAlternateSet' size='320,0,20,20'/><switch name='loadAlternateSet' size='340,0,20,20'/>"
	       "<switch name='clearSearch' size='360,0,20,20'/><switch name='searchKey' size='380,0,20,20'/>"
	       "<edit name='searchText' size='400,0,100,20'/><edit name='searchKeyResult' size='500,0,140,20'/>"
	       "<valuebox name='filterCommands' size='0,20,100,20'/><valuebox name='kAltKeyMenu' size='100,20,100,20'/>"
	       "<view name='commandTree' size='0,40,520,300'/>"
	       "<view name='macroView' size='0,340,520,120'/>"
	       "<view name='qwertyView' size='0,460,200,40'/>"
	       "</template>"
	       "<template name='QwertyKeyboardBase' size='0,0,200,40'>"
	       "<switch name='escape' size='0,0,20,20'/><switch name='f1' size='20,0,20,20'/>"
	       "</template>"
	       "</templates></skin>";
}

} // namespace Quillmark::WindowTesting::KeyCommandsDialogTesting
