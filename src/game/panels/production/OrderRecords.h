#pragma once
// What an order level asks for, as the "order_level" analytics event reports it
// (`order_deduction_item` holds the JSON text of an OrderItem).
#include <vector>

#include "game/net/RecordJson.h"

struct OrderItemData {
  OrderItemData() = default;
  OrderItemData(int id, int count) : item_id(id), item_add(count) {}
  HS_FIELDS(OrderItemData, (int, item_id), (int, item_add))
};

struct OrderItem {
  HS_FIELDS(OrderItem, (std::vector<OrderItemData>, list))
};
