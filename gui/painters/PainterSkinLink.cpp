// Painters take part in the skin's reloads as skin dependents: each painter gets one while it
// lives, which empties its image cache when the skin changes or the wizard lets it go.

#include "graphics/painters/Painter.h"
#include "gui/skin/UIWizard.h"

#include <map>
#include <memory>

namespace Quillmark::Painters {

namespace PainterSkinLinkDetail {

class PainterDependent : public ISkinDependent
{
public:
	explicit PainterDependent(Painter* painter) : painter(painter) {}

	void skinChanged() override { painter->skinChanged(); }
	void detachFromWizard() override
	{
		painter->detachFromWizard();
		ISkinDependent::detachFromWizard();
	}

private:
	Painter* painter;
};

// Painters are made and destroyed on the GUI thread only.
class SkinLink : public IPainterSkinLink
{
public:
	void attach(Painter* painter) override { dependents[painter] = std::make_unique<PainterDependent>(painter); }
	void detach(Painter* painter) override { dependents.erase(painter); }

	~SkinLink() override { setPainterSkinLink(nullptr); }

private:
	std::map<Painter*, std::unique_ptr<PainterDependent>> dependents;
};

struct Install
{
	Install() { setPainterSkinLink(&link); }
	SkinLink link;
} install;

} // namespace PainterSkinLinkDetail

} // namespace Quillmark::Painters
