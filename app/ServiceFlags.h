#pragma once
// The command line of the platform services: the settings file, the flags over it, and the two
// printouts of the local logs.
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

struct ServiceFlags {
    std::string settingsFile;  // default: services.json in the data folder
    std::optional<float> adsFill;
    std::string adsFail;
    std::string signIn;
    bool offline = false;
    std::string remoteConfig;
    bool printAnalytics = false;
    bool printReminders = false;
};

void AddServiceFlags(CLI::App& cli, ServiceFlags& flags);

// The settings file, then the flags over it, installed for the services to read. An empty data
// folder keeps the logs in memory.
void InstallServiceSettings(const ServiceFlags& flags, const std::filesystem::path& dataFolder,
                            const std::filesystem::path& contentDir);

// Prints what --print-analytics / --print-reminders ask for. True when one was asked (the run ends).
bool PrintServiceLogs(const ServiceFlags& flags, const std::filesystem::path& dataFolder);
