#pragma once
// An alert service that answers from a script (the second button once it runs out) and keeps
// the messages it was asked.

#include "core/AlertDialog.h"

#include <deque>
#include <string>
#include <vector>

namespace Quillmark::Testing {

class ScriptedAlerts : public Alert::IDialog
{
public:
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		asked.push_back(configuration.message);
		Alert::Result result;
		result.answer = answers.empty() ? 2 : answers.front();
		if(!answers.empty())
			answers.pop_front();
		return result;
	}
	std::deque<int32> answers;
	std::vector<std::u16string> asked;
};

} // namespace Quillmark::Testing
