#pragma once

#include <QString>

// Files the application keeps for the user during a run (the copy of the
// manual shown by Help, the socket a second launch talks to) live in a
// folder that nobody else can write to. In a shared folder such as /tmp
// another local user could plant a file or a link under the same name.
namespace private_folder {

// True when `folder` is a directory, not a link, owned by this user, that
// no other user can write to.
bool IsPrivate(const QString& folder);

// The folder `name` in `parent`, made with access for this user only when
// it does not exist yet. Empty when it exists but is not private, or
// cannot be made.
QString Make(const QString& parent, const QString& name);

// The application's folder for the user: "vantorel" in the user's runtime
// folder (XDG_RUNTIME_DIR) when that folder is private, else "vantorel-run"
// in the user's cache folder (~/.cache). Empty when neither is usable;
// callers then go without (and say so).
QString ForUser();

}  // namespace private_folder
