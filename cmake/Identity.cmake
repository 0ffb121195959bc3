# The product's identity towards hosts, in one place.
set(FERROX_PRODUCT_NAME "Ferrox Stomp")
set(FERROX_VENDOR "Quorvia")
set(FERROX_VERSION "2.2")
set(FERROX_VENDOR_URL "https://quorvia.example.com")
set(FERROX_VENDOR_EMAIL "support@quorvia.example.com")
set(FERROX_BUNDLE_ID "com.quorvia.ferroxstomp")
set(FERROX_LV2_URI "https://quorvia.example.com/plugins/ferrox-stomp")
set(FERROX_LICENSE_URI "http://spdx.org/licenses/GPL-3.0-or-later")
