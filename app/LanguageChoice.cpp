#include "app/LanguageChoice.hpp"

#include "engine/core/Settings.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/text/Languages.hpp"
#include "engine/text/StringTable.hpp"

namespace candy {

namespace {
constexpr const char* kKey = "app.language";
} // namespace

std::string chosenLanguage(const Settings& settings, PersistentStore& store, const std::string& systemCode) {
    if (std::string given = settings.getString(kKey); !given.empty()) {
        // A locale's way of writing it ("pt_BR") names the language too.
        if (std::string code = languageOfLocale(given); !findLanguage(given) && !code.empty()) return code;
        return given;
    }
    const auto all = languages();
    const int kept = store.getInt(kKey, -1);
    if (kept >= 0 && kept < static_cast<int>(all.size()))
        return std::string(all[static_cast<size_t>(kept)].code);
    // The first start (or a value no language has): the system's, kept from now on.
    const int index = languageIndex(systemCode);
    store.setInt(kKey, index < 0 ? 0 : index);
    store.save();
    return index < 0 ? "en" : systemCode;
}

void chooseLanguageAtEachLoad(World& world) {
    world.service<StringTable>().setChooser([&world] {
        Platform& platform = world.service<Platform>();
        return chosenLanguage(platform.settings(), platform.store(), systemLanguage());
    });
}

} // namespace candy
