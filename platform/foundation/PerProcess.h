#pragma once

// Marks what each deliverable keeps for itself, as a process of its own would (its main bundle,
// standard defaults, keychain entitlements): a plug-in loaded into the app binds its own copy,
// which the app's never replaces.
#define KEYVANT_PER_PROCESS __attribute__((visibility("hidden")))
