// Environment variables changed for a while and given back as the user had
// them: set to their value, or unset where they were unset. Setup changes a
// few while Qt starts; the programs the buttons start must see the user's
// environment unchanged.
#pragma once

#include <string>
#include <vector>

namespace zuk {

class EnvironmentAside {
public:
    EnvironmentAside() = default;
    ~EnvironmentAside();  // gives back whatever GiveBack has not
    EnvironmentAside(const EnvironmentAside&) = delete;
    EnvironmentAside& operator=(const EnvironmentAside&) = delete;

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);
    void GiveBack();

private:
    struct Kept {
        std::string name;
        bool had;
        std::string value;
    };
    void Keep(const std::string& name);

    std::vector<Kept> kept_;
};

}  // namespace zuk
