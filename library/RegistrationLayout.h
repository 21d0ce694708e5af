#pragma once
// Where a container is registered: a symbolic link with the container's file name in a fixed
// folder layout below the local content folder, per manufacturer, location word and kind of
// content. Texts from containers become folders that root creates, so each must pass the
// relative-name check and the folder must stay below the local "Rodarid" folder.

#include "base/FUnknown.h"
#include "files/FNPath.h"
#include "library/ClaimedName.h"
#include "library/FailureCause.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmark {

class WQDKPXSound;

namespace Core {
class URI;
}

namespace QuMedia {
class ArchiveInfo;
}

namespace WQD {

struct RodaridInfo;

// The default installation folder: the maker's content folder of the local domain (the one every
// registration folder lies below); empty when the local domain has none.
std::string getDefaultRodaridPath();
// "KPX Sound - " and the manufacturer; empty (no sub-folder) for the maker's own content.
std::string makeRegistrationFolderName(const std::string& manufacturer);
// An update or content-set container of the maker.
bool isUpdateContainer(const QuMedia::ArchiveInfo& info);
// The registration folder for a location word (null or empty: none) and manufacturer (UTF-8).
// With create the folder is made through the helper; a folder that cannot be made, or texts
// that would lead outside the content folders, give null and record the folder's name once in
// failedFolders (when given). madeAt (when given) gets the path of a folder the texts may name,
// also where it could not be made.
IPtr<FNPath> getRegistrationFolder(const std::string* subFolder, const std::string& manufacturer,
                                   std::vector<std::string>* failedFolders, bool create, bool update,
                                   std::string* madeAt = nullptr);
// The registration folder of a container of the model: its location word, its manufacturer's
// name and its kind. With a failed-folder list the folder is made (and a failure listed).
IPtr<FNPath> getRegistrationFolderForKPXSound(const WQDKPXSound& container, std::vector<std::string>* failedFolders);
// What stands in the way of the registration folder at the path, as error texts name it: a file
// in its place or on its way, or its volume read-only or full; empty when nothing there tells why
// it takes no link. cause (when given) gets the problem's cause.
std::string registrationFolderProblemAt(const std::string& path, FailureCause* cause = nullptr);
// Registers one container: true when it is linked now or needs no link (it lies in its
// registration folder or in a factory content folder). The link's location is
// written to linkLocation when a link was attempted.
bool createKPXSoundLink(const RodaridInfo& info, std::vector<std::string>* failedFolders,
                        std::vector<std::string>& failedLinks, Core::URI& linkLocation);
// createKPXSoundLink in two steps, so that the links of many containers can be made in one
// exchange with the helper: the plan says whether a link is needed, where, and whether an
// earlier link there must go first (only one of the caller's, or any for root, that names nothing,
// the container's own file or its archive elsewhere; past anything else at that name the new
// link takes the next free name with a number);
// finishing it gives createKPXSoundLink's answer: whether the link in its place now leads to the
// container (whether the helper said it made it tells the log why not).
struct KPXSoundLinkPlan
{
	enum Kind
	{
		kNoLinkNeeded, // registered where it lies
		kFailed,       // no registration folder, or none of the names for its link could be had
		kMakeLink,
		kLinked,       // a link of the caller's (or root's) at linkText registers it already
	};
	Kind kind = kFailed;
	bool replaceEarlierLink = false;
	std::string linkText;
	std::string containerText;
	std::string target = "!!unresolved!!";
	std::string shortName;
	// Why a failed plan failed, for the user; empty when the helper refused the link.
	std::string failure;
	// The registration folder, also one that could not be made; empty where none was found.
	std::string folderText;
	// The link's name, claimed for the container until the plan and its copies end, so that no
	// other registration of this process chooses it meanwhile.
	ClaimedName claim;
};
// The registration folders found during one batch of plans, by location word, manufacturer and
// whether the container is an update: many containers of a library share one.
struct RegistrationFolderCache
{
	std::map<std::tuple<std::string, std::string, bool, bool>, IPtr<FNPath>> folders;
};
// movingFrom names the container's file that moves to the record's path before the link is made:
// a link to it gives way, and so does the file itself when it lies at the link's place. With
// knownFolderOnly the plan takes only a registration folder the cache holds, makes and logs
// nothing, and fails when the cache has none.
KPXSoundLinkPlan planKPXSoundLink(const RodaridInfo& info, std::vector<std::string>* failedFolders,
                                  RegistrationFolderCache* cache = nullptr, const std::string* movingFrom = nullptr,
                                  bool knownFolderOnly = false);
bool finishKPXSoundLink(const KPXSoundLinkPlan& plan, bool made, std::vector<std::string>& failedLinks,
                        Core::URI& linkLocation);
// After a plan's link could not be made: while its place was taken meanwhile (another run made
// something there), the next free name is planned and its link made, one at a time, a bounded
// number of times. True when the plan (renewed) registers the container now.
bool linkPastTakenNames(const RodaridInfo& info, KPXSoundLinkPlan& plan, std::vector<std::string>* failedFolders,
                        RegistrationFolderCache* cache, const std::string* movingFrom);
// Whether the plan's link is in place, leading to its container, and the caller's (an exchange
// whose answer was lost may have made it; another user's of the same text is that user's).
bool hasPlannedLink(const KPXSoundLinkPlan& plan);
// Removes every recorded registration link of the container (only while it is a symbolic link)
// and forgets those that are gone. False when a link stays (the gate refused its removal, or the
// helper failed it): it stays recorded, and reason (when given and empty) gets why, cause its cause.
bool removeKPXSoundLink(WQDKPXSound& container, bool removeEmptyFolders, std::string* reason = nullptr,
                        FailureCause* cause = nullptr);
// Deletes the location's folder while it is empty, and so on upwards.
void removeEmptyParentFolders(const Core::URI& location);

} // namespace WQD
} // namespace Quillmark
