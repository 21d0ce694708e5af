// Parsing a skin of about 5,000 elements and expanding its templates (loops, nested templates,
// variants and stand-in views made by name) into views, against a plain expat parse of the
// same bytes.
#include "PlainExpat.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;

namespace {

UView* makeBenchView(FViewNode* node, IController*)
{
	return new UView(node->getRect(), nullptr);
}

// 200 panels of 24 elements each (5,003 elements in all), and a main template that names every panel.
const std::string& skinText()
{
	static const std::string text = [] {
		std::string out = "<skin><templates>\n<template name='main' size='0,0,800,600'>\n";
		for(int32 t = 0; t < 200; t++)
			out += "\t<view name='panel" + std::to_string(t) + "' size='0,0,100,80'/>\n";
		out += "</template>\n";
		for(int32 t = 0; t < 200; t++)
		{
			out += "<template name='panel" + std::to_string(t) + "' size='0,0,100,80'>\n";
			out += "\t<for name='[i]' range='1,4' offset='0,12'>\n"
			       "\t\t<view name='BenchStandIn' size='4,4,40,10' tip='Row [i]'/>\n"
			       "\t\t<variant condition='wide'><view name='BenchStandIn' size='50,4,40,10'/></variant>\n"
			       "\t</for>\n";
			for(int32 v = 0; v < 11; v++)
				out += "\t<view name='cell" + std::to_string(v) + "' size='" + std::to_string(v * 9) +
				       ",60,10,10' command='Edit|Copy'/>\n";
			out += "\t<rowcol style='vertical' spacing='2,2,2,2'><view size='0,0,20,8'/><view size='0,0,20,8'/>"
			       "<view size='0,0,20,8'/><view size='0,0,20,8'/></rowcol>\n";
			out += "\t<set name='wide'><view name='BenchStandIn' size='0,0,5,5'/></set>\n";
			out += "</template>\n";
		}
		out += "</templates></skin>\n";
		return out;
	}();
	return text;
}

void BM_PlainExpatSkin(benchmark::State& state)
{
	Bench::runPlainExpat(state, skinText());
}

void BM_ParseAndExpandSkin(benchmark::State& state)
{
	UIWizard::registerViewCreator("BenchStandIn", makeBenchView);
	const std::string& text = skinText();
	int64 views = 0;
	for(auto _ : state)
	{
		UIWizard wizard;
		if(!wizard.parseDescription(text.c_str()))
			state.SkipWithError("the skin did not parse");
		UView* view = wizard.createView("main", nullptr, nullptr);
		if(!view)
			state.SkipWithError("no view");
		else
		{
			views = view->getChildCount();
			view->release();
		}
	}
	state.counters["panels"] = static_cast<double>(views);
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

} // namespace

BENCHMARK(BM_PlainExpatSkin);
BENCHMARK(BM_ParseAndExpandSkin);
