-- The SQL unit table: one value row per unit after the insert line, ended
-- by the unlock line; the names are those of the "unit" rows.
LOCK TABLES `unit` WRITE;
INSERT INTO `unit` VALUES
('GUEST_M',0,0,0),
('GUEST_F',0,0,0),
('CLERK_M',0,0,0),
('WALKER_M',0,0,0),
('HOST_M',0,0,0),
('HOST_F',0,0,0),
('SERVER_M',0,0,0),
('SERVER_F',0,0,0),
('COOK_M',0,0,0),
('COOK_F',0,0,0),
('WASHER_M',0,0,0),
('WASHER_F',0,0,0)
UNLOCK TABLES;
