/*
 * Turns the command line into the settings that the local services read, and prints their logs on
 * request. AddServiceFlags binds the options to a ServiceFlags that the caller must keep alive
 * until parsing is over. InstallServiceSettings then layers defaults, settings file and flags, and
 * installs the result. PrintServiceLogs works from the data folder alone and needs no installed
 * settings.
 */
#include "app/ServiceFlags.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/device/device.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalNotifications.h"
#include "services/local/ServiceSettings.h"

void AddServiceFlags(CLI::App& cli, ServiceFlags& flags) {
    cli.add_option(
        "--services", flags.settingsFile,
        "Settings file of the local platform services (default: services.json in the data folder)");
    cli.add_option("--ads-fill", flags.adsFill, "Chance that an ad load finds an ad, 0 to 1")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ads-fail", flags.adsFail, "Make every ad load or every ad display fail")
        ->check(CLI::IsMember({"load", "show", "none"}));
    cli.add_option("--signin", flags.signIn, "How the games-service sign-in answers")
        ->check(CLI::IsMember({"ok", "fail", "offline"}));
    cli.add_flag("--offline", flags.offline, "The device reports no network");
    cli.add_option("--remote-config", flags.remoteConfig,
                   "Values file the remote configuration serves (default: content's Data/RemoteConfig.json)");
    cli.add_flag("--print-analytics", flags.printAnalytics, "Print the local analytics log and exit");
    cli.add_flag("--print-reminders", flags.printReminders, "Print the scheduled reminders and exit");
}

void InstallServiceSettings(const ServiceFlags& flags, const std::filesystem::path& dataFolder,
                            const std::filesystem::path& contentDir) {
    ServiceSettings s;
    // Set before the file is loaded, so that a path given in the file can replace the shipped one.
    s.remoteConfigPath = (contentDir / ServiceSettings::SHIPPED_REMOTE_CONFIG).string();
    const std::filesystem::path file = !flags.settingsFile.empty() ? std::filesystem::path(flags.settingsFile)
                                       : !dataFolder.empty() ? dataFolder / ServiceSettings::SETTINGS_FILE
                                                             : std::filesystem::path();
    if (!file.empty()) s.LoadFile(file);
    // Set after the load, so the folder passed in wins over whatever the file held.
    s.dataFolder = dataFolder;
    if (flags.adsFill) s.adsFill = *flags.adsFill;
    // A parse without a result leaves the value from the file or the default in place.
    if (auto mode = ServiceSettings::ParseAdsFail(flags.adsFail)) s.adsFail = *mode;
    if (auto mode = ServiceSettings::ParseSignIn(flags.signIn)) s.signIn = *mode;
    // The flag can only switch offline on; leaving it out does not undo an offline setting in the
    // file.
    if (flags.offline) s.offline = true;
    if (!flags.remoteConfig.empty()) s.remoteConfigPath = flags.remoteConfig;
    if (s.offline) engine::Device::Current().SetForceOffline(true);
    ServiceSettings::Install(s);
}

bool PrintServiceLogs(const ServiceFlags& flags, const std::filesystem::path& dataFolder) {
    // False tells the caller that no printout was asked for; with both flags set, both logs are
    // printed in one call.
    if (!flags.printAnalytics && !flags.printReminders) return false;
    ServiceSettings s;
    s.dataFolder = dataFolder;
    if (flags.printAnalytics) {
        const auto path = s.AnalyticsLogPath();
        std::cout << "Analytics log " << path.string() << ":\n";
        if (!LocalAnalytics::Print(path, std::cout)) std::cout << "No events logged yet.\n";
    }
    if (flags.printReminders) {
        const auto path = s.NotificationsPath();
        std::cout << "Reminders " << path.string() << ":\n";
        if (!LocalNotifications::Print(path, std::cout, engine::Device::Current().Now()))
            std::cout << "No reminders pending.\n";
    }
    return true;
}
