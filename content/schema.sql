-- The game database's tables. Every reader selects "*" and takes columns by position,
-- so the column order here is the contract; names matter only where a query filters on them.

CREATE TABLE stage(
  no                integer not null primary key,  -- global stage number 1..99
  name              text,
  name_kana         text,                          -- reading of the name; empty = not shown
  world_no          integer,
  area_no           integer,
  stage_no          integer,                       -- within the area, from 1
  stage_kind        integer,                       -- 1 plain node, 2 pink node (has a clear item)
  stage_size        integer,                       -- 5 or 7
  clear_method      integer,                       -- 1 score, 2 free cages, 3 remove pigs, 4 break fences
  block_kind        integer,                       -- pig kinds dealt
  fence             integer,
  unchi             integer,
  ori               integer,
  hard_block        integer,
  infl              integer,
  blank_cell        integer,
  oldpig_count      integer,                       -- countdown start; 0 = no countdown pigs
  oldpig_fall_limit integer,                       -- keep this many countdown pigs coming; 0 = none new
  move_count        integer,
  bonus_point       integer,                       -- points for the first clear
  min_score         integer,
  middle_score      integer,
  max_score         integer,
  time              integer,                       -- seconds; 0 = move-limited
  pos_x             integer,                       -- map node, design units
  pos_y             integer);

-- Board layouts. x is the column from the left, y the row from the bottom, both 0..6 on a 7 x 7
-- board and 1..5 on a 5 x 5 board. Pig kinds are picture numbers: 1 = pig1 .. 6 = pig6.
CREATE TABLE ori(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE unchi(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE infl(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE oldpig(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE fence(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE blankcell(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE del_pig(no integer not null primary key, world_no integer, area_no integer, stage_no integer, kind integer, num integer);
CREATE TABLE pigpos(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer, kind integer);
-- Kept for older readers of the table list; nothing reads them.
CREATE TABLE hard_block(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);
CREATE TABLE create_block(no integer not null primary key, world_no integer, area_no integer, stage_no integer, x integer, y integer);

-- Catalogues. In clear_item and sp_item details a "/" is a line break.
CREATE TABLE item(no integer not null primary key, name text, price integer, detail text);
CREATE TABLE clear_item(
  no       integer not null primary key,             -- 1..41, the collection book's order
  world_no integer, area_no integer, stage_no integer,
  kind     integer,                                   -- 1 an object (clearitem_<no>.png), 2 a pig (clearitem_pig<no>_1 and _2)
  name     text,
  detail   text);
CREATE TABLE sp_item(no integer not null primary key, world_no integer, area_no integer, name text, detail text);

-- Story scripts: one row per line, played in row order.
CREATE TABLE story(
  no            integer not null primary key,
  world_no      integer,
  area_no       integer,
  stage_no      integer,
  isStart       integer,   -- 1 told before the stage, 0 after it
  pos           integer,   -- 1 right of the centre, 0 left
  margin_x      integer,   -- design units
  margin_y      integer,   -- raw points
  move_type     integer,   -- 0 speak, 1 enter from the right, 2 enter from the left, 3 leave right, 4 leave left
  next_together integer,   -- 1 = go on at once
  image_file    text,      -- chara<tag>_<expression>.png: character, expression 1 normal 2 happy 3 surprised
  tag           integer,   -- character number 1..19
  name          text,
  fukidashi     integer,   -- 1 = message is a bubble picture fukidashi01..12
  message       text);     -- "/" is a line break
