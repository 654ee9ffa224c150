#pragma once
#include "platform/Folders.h"
#include <QString>

// Paths of the application-data folders; each result is empty or ends with a separator.
// None of these creates a folder.
QString getAppDataFolder();  // the user's application-data folder
QString getProductFolder();  // + "Kestrovik/Velmo/"
QString getAppDataDir();     // + "1.1/": home of the data folder and of the settings file
