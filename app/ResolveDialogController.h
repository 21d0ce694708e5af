#pragma once
// The controller of the resolve dialog: which of the content problems of the library model are
// to be repaired in one go (remove duplicated containers, unregister broken registrations,
// rebuild misplaced ones, gather scattered libraries into one folder), with what each repair
// would touch and, for the gathering, the register dialog's destination choice. Everything it
// shows is taken once, when it is made; it does not follow later changes of the model.

#include "gui/skin/IController.h"
#include "core/URI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class UValueContainer;
class WQDLibrary;
class WQDState;

namespace WQD {

class RegisterDialogViewController;

// What the resolve dialog asks of the library list.
class IResolveIssuesSource
{
public:
	// The kept container's path and the lines naming its other copies ("Remove:  '<path>'").
	using DuplicatePair = std::pair<std::string, std::vector<std::string>>;

	virtual ~IResolveIssuesSource() = default;
	// Appends one pair per duplicated container; true when it added one.
	virtual bool getDuplicatesArray(std::vector<DuplicatePair>& pairs) = 0;
	// The libraries whose containers lie in more than one folder.
	virtual std::vector<WQDLibrary*> getScatteredLibraries() = 0;
	// Whether the list's issue flags mark a scattered library.
	virtual bool hasScatteredLibraries() = 0;
	// The main window's default folder text (UTF-8); empty when none is set.
	virtual std::string getDefaultPath() = 0;
	virtual WQDState* getModel() = 0;
};

// Whether the pairs list the copy for removal under that keeper.
bool wasListedForRemoval(const std::vector<IResolveIssuesSource::DuplicatePair>& pairs, const std::string& keptPath,
                         const std::string& copyPath);

class ResolveDialogController : public FController
{
public:
	SW_OBJECT_CLASS(ResolveDialogController, FController)

	// The line that names a copy in the duplicates' list.
	static std::string removeLine(const std::string& copyPath) { return "Remove:  '" + copyPath + "'"; }

	explicit ResolveDialogController(IResolveIssuesSource& source);
	ResolveDialogController(const ResolveDialogController&) = delete;
	ResolveDialogController& operator=(const ResolveDialogController&) = delete;
	~ResolveDialogController() override;

	CmObject* clone() const override { return nullptr; }

	Binding::Value* getValue(const char8* name) override;
	// The skin's conditions: whether a value of that name is on.
	bool getFlag(const char8* name) override;
	// "RegisterDialog": the embedded destination choice.
	FUnknown* getObject(const char8* name) override;
	void update(CmObject* changed, int32 message) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;

	// The folder chosen for the scattered libraries; empty for their default location.
	Core::URI getDestination() const;
	// The duplicates as the dialog listed them.
	const std::vector<IResolveIssuesSource::DuplicatePair>& getListedDuplicates() const { return duplicates; }
	// Whether the dialog listed the copy for removal under that keeper: only such copies may go
	// when the removal was chosen here (a scan since may have found others).
	bool wasListedForRemoval(const std::string& keptPath, const std::string& copyPath) const;

	RegisterDialogViewController* getRegisterDialog() const { return registerDialog.get(); }

private:
	IResolveIssuesSource& source;
	IPtr<UValueContainer> values;
	IPtr<Binding::Value> hasDuplicates, hasBrokenLinks, hasMisplacedLinks, hasMissingDependencies, hasScatteredLibraries;
	IPtr<RegisterDialogViewController> registerDialog;
	IPtr<Binding::Value> warning;
	Binding::Value* ok = nullptr;
	Binding::Value* optimizeScattered = nullptr;
	std::vector<IResolveIssuesSource::DuplicatePair> duplicates;

	void updateOk();
	Binding::Value* problemValue(const char8* name) const;
};

} // namespace WQD
} // namespace Quillmark
