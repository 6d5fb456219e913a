// Which layers are a list entry's band layers travels as text beside the map;
// a damaged record must never cost the map a list entry.

#include <gtest/gtest.h>

#include "document/layer_roles.h"

namespace orvix {
namespace {

TEST(LayerRolesTest, TheTextFormReadsBack) {
  TLayerRoles roles;
  roles.Set(0, TLayerRole::Labels, 3);
  roles.Set(1, TLayerRole::Labels, 4);
  roles.Set(2, TLayerRole::Detail, 4);
  roles.Set(4, TLayerRole::Entry, -1);
  const std::optional<TLayerRoles> read = ParseLayerRoles(FormatLayerRoles(roles), 5);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Owners, (std::vector<int32_t>{3, 4, 4, -1, -1}));
  EXPECT_EQ(read->Roles[2], TLayerRole::Detail);
  EXPECT_EQ(read->OwnerOf(0), 3);
  EXPECT_EQ(read->OwnerOf(7), -1);
}

TEST(LayerRolesTest, ADamagedRecordIsIgnoredWhole) {
  const char* cases[] = {
      "",
      "orvix-layer-roles 2\nlabels 0 1\n",
      "labels 0 1\n",
      "orvix-layer-roles 1\nlabels 0 3\n",         // owner beyond the map
      "orvix-layer-roles 1\nlabels 3 0\n",         // layer beyond the map
      "orvix-layer-roles 1\nlabels -1 0\n",
      "orvix-layer-roles 1\nlabels 1 1\n",         // its own owner
      "orvix-layer-roles 1\nlabels 0 1\nlabels 0 2\n",
      "orvix-layer-roles 1\nlabels 0 1\nlabels 1 2\n",  // owner is itself a band layer
      "orvix-layer-roles 1\nlabels 0 1\nlabels 1 0\n",  // a cycle
      "orvix-layer-roles 1\nshapes 0 1\n",
      "orvix-layer-roles 1\nlabels 0 1 2\n",
      "orvix-layer-roles 1\nlabels 0x1 2\n",
      "orvix-layer-roles 1\nlabels 0 99999999999\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseLayerRoles(text, 3));
  }
  EXPECT_TRUE(ParseLayerRoles("orvix-layer-roles 1\r\nlabels 0 1\r\n", 3));
  EXPECT_FALSE(ParseLayerRoles("orvix-layer-roles 1\n", 0));
}

}  // namespace
}  // namespace orvix
