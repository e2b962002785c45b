// User settings kept between runs: units, current path, grass background,
// the style of new text items, the output path, the last export filter and
// the main window's placement, and the Course Check's rule set, speed, factor
// and Custom limits. Read once at start-up, written once at exit.
#pragma once

class CVelmoraApp;
class QString;

enum PreferenceDirection {
    PreferencesLoad = 0,
    PreferencesSave = 1,
};

// Walks the preference list in its fixed order: direction 0 reads every
// stored value into its member of `app` (a value that is missing, not a
// number or out of the member's range leaves the member as it is),
// direction 1 writes every member.
void AppPreferences(CVelmoraApp& app, int direction);

// Where the values live: user scope, INI format, organisation and
// application "Velmora"; the values are in the group "Preferences".
QString PreferencesFileName();
