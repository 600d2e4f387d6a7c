// The known-brand table, one brand a line.
#include <array>

#include "entities/parties/known_brands.h"

namespace quorvel {
namespace {

// Testing order matters: "amazon web services" must come before "amazon".
constexpr std::array<KnownBrand, 59> kKnownBrands = {{
    {"amazon web services", "AWS"},
    {"aws", "AWS"},
    {"amazon", "Amazon"},
    {"apple", "Apple"},
    {"google", "Google"},
    {"microsoft", "Microsoft"},
    {"github", "GitHub"},
    {"uber", "Uber"},
    {"ola", "Ola"},
    {"flipkart", "Flipkart"},
    {"netflix", "Netflix"},
    {"spotify", "Spotify"},
    {"adobe", "Adobe"},
    {"stripe", "Stripe"},
    {"paypal", "PayPal"},
    {"razorpay", "Razorpay"},
    {"airbnb", "Airbnb"},
    {"swiggy", "Swiggy"},
    {"zomato", "Zomato"},
    {"airtel", "Airtel"},
    {"jio", "Jio"},
    {"vodafone", "Vodafone"},
    {"dropbox", "Dropbox"},
    {"notion", "Notion"},
    {"slack", "Slack"},
    {"zoom", "Zoom"},
    {"figma", "Figma"},
    {"openai", "OpenAI"},
    {"anthropic", "Anthropic"},
    {"digitalocean", "DigitalOcean"},
    {"vercel", "Vercel"},
    {"heroku", "Heroku"},
    {"cloudflare", "Cloudflare"},
    {"godaddy", "GoDaddy"},
    {"namecheap", "Namecheap"},
    {"linkedin", "LinkedIn"},
    {"indigo", "IndiGo"},
    {"emirates", "Emirates"},
    {"makemytrip", "MakeMyTrip"},
    {"booking com", "Booking.com"},
    {"ikea", "IKEA"},
    {"walmart", "Walmart"},
    {"costco", "Costco"},
    {"best buy", "Best Buy"},
    {"starbucks", "Starbucks"},
    {"dell", "Dell"},
    {"lenovo", "Lenovo"},
    {"samsung", "Samsung"},
    {"myntra", "Myntra"},
    {"bigbasket", "BigBasket"},
    {"blinkit", "Blinkit"},
    {"zepto", "Zepto"},
    {"paytm", "Paytm"},
    {"phonepe", "PhonePe"},
    {"shopify", "Shopify"},
    {"atlassian", "Atlassian"},
    {"jetbrains", "JetBrains"},
    {"canva", "Canva"},
    {"hostinger", "Hostinger"},
}};

}  // namespace

// The view refers to a constant array with static storage, so it stays valid for the whole run and
// callers need no copy. The array's size is written out: an added brand needs the number raised,
// or the build fails, while a number larger than the list leaves blank entries at the end. Keys
// are lower-case words separated by single blanks, without punctuation, as in "booking com", and
// the second column holds the spelling to show. Two keys may share one shown name, as "amazon web
// services" and "aws" do.
std::span<const KnownBrand> known_brands() { return kKnownBrands; }

}  // namespace quorvel
