#pragma once

#include <filesystem>
#include <string>

namespace kestrune {

class HttpClient;
class UrlOpener;

// What the cross-promotion banner and the store links run on; the program builds it from its
// settings (MakeCrossPromotionContext) and hands it to the controller. Without a client, a
// server or a cache folder nothing is fetched; without an opener no page is opened.
struct CrossPromotionContext {
    HttpClient* http = nullptr;
    UrlOpener* browser = nullptr;
    std::string cross_url{};               // CROSS_URL: the server's "/cross/?title=kestrune"
    std::filesystem::path cache_folder{};  // where downloaded pictures are kept
    std::string review_url{};              // the game's rating page, for OnReview
    std::string company_url{};             // the maker's page, for OnCompany
};

}  // namespace kestrune
