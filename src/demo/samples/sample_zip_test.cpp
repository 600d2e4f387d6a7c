/*
 * Opens a generated archive with libzip and checks names, method, contents and Unix modes against
 * the input, entry by entry and in order.
 */
#include "demo/samples/sample_zip.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace quorvel {
namespace {

TEST(SampleZip, StandardReaderListsTheStoredEntries) {
  const ZipContents entries = {{"logo.svg", "<svg/>"}, {"brand.pdf", "brand book"}, {"fonts/Inter.ttf", "font"}};
  const std::string bytes = make_sample_zip(entries);
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the buffer with the test, so bytes must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  ASSERT_NE(source, nullptr);
  // ZIP_CHECKCONS makes libzip compare the local headers with the central directory, so a mismatch
  // between the two copies fails the open.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
  ASSERT_EQ(zip_get_num_entries(archive, 0), 3);
  for (zip_uint64_t i = 0; i < 3; ++i) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, i, 0, &stat), 0);
    EXPECT_EQ(stat.name, entries[i].first);
    EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    ASSERT_NE(file, nullptr);
    std::string content(stat.size, '\0');
    EXPECT_EQ(zip_fread(file, content.data(), content.size()), zip_int64_t(content.size()));
    zip_fclose(file);
    EXPECT_EQ(content, entries[i].second);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    ASSERT_EQ(zip_file_get_external_attributes(archive, i, 0, &system, &attributes), 0);
    EXPECT_EQ(system, ZIP_OPSYS_UNIX);
    EXPECT_EQ(attributes >> 16, 0100644u);
  }
  // Frees the archive and its source without writing anything back.
  zip_discard(archive);
}

}  // namespace
}  // namespace quorvel
