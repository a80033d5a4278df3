#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "search_ui/DataStore/CoreDataStack.h"

namespace searchkit {

// The user id of the first stored contact with this address; none without a store, without such a
// contact, or when the fetch fails (logged and told to the host's error listener). Main thread.
std::optional<std::int64_t> storedContactKuid(const CoreDataStack* coreDataStack, const std::string& emailID);

// The contacts server's photo of `kuid` into `photo`: the no-user image until it comes.
void loadContactPhoto(const std::shared_ptr<platform::ui::ImageView>& photo, std::int64_t kuid);

}  // namespace searchkit
